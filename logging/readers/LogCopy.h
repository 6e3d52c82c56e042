#pragma once
// The copy of the log in the temporary folder, for the shell's editor.
#include <string>

#include "platform/base/Exception.h"

// The stream errors of the log copy: "Cannot open file %s", "Cannot create file %s",
// "Stream read error", "Stream write error".
QP_DECLARE_EXCEPTION(EStreamError, Exception);
QP_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QP_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QP_DECLARE_EXCEPTION(EReadError, EStreamError);
QP_DECLARE_EXCEPTION(EWriteError, EStreamError);

// Copies the whole log, with no sharing, to copyPath, created anew as a file of our own, in
// blocks; returns copyPath, or empty when there is no log file. Both files are released on every
// way out, the errors' too.
std::string CopyLog(const std::string& logPath, const std::string& copyPath);
