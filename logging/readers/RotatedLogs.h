#pragma once
// The files the writer moved a log aside to, found again by the names it gives them.
#include <cstddef>
#include <string>
#include <vector>

// The stamp "YYMMDD_HHNNSS" of a file name that RotatedLogName gives a log whose path without
// its extension is `stem`; empty for any other name.
std::string RotationStamp(const std::string& fileName, const std::string& stem);

// The length of the part RotatedLogName puts after the stem: "_YYMMDD_HHNNSS.log".
std::size_t RotationSuffixLength();

// The rotated files of the log at logPath in its folder (regular files, also when a link of that
// name leads to one), oldest first (by their stamps), each as the log's folder part followed by
// its name.
std::vector<std::string> RotatedLogFiles(const std::string& logPath);
