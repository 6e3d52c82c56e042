#pragma once
// The copy of the log in the temporary folder, for the shell's editor.
#include <string>

#include "logging/writer/CustomLogger.h"
#include "platform/base/Exception.h"

// The stream errors of the log copy: "Cannot open file %s", "Cannot create file %s",
// "Stream read error", "Stream write error".
QP_DECLARE_EXCEPTION(EStreamError, Exception);
QP_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QP_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QP_DECLARE_EXCEPTION(EReadError, EStreamError);
QP_DECLARE_EXCEPTION(EWriteError, EStreamError);

// Copies the whole log at logPath, opened with no sharing, in blocks, into a new file of our own
// in folder: at name, or, when that is taken, at name with a suffix of its own before ".txt"
// (without a name the path is the folder itself, and the copy fails). Nobody may read the copy
// whom the log keeps out. Once the log is open the older copy goes, and copy is the new one as
// soon as it exists. Returns the copy's path, or empty when there is no log file. Both files are
// released on every way out, the errors' too.
std::string CopyLog(const std::string& logPath, const std::string& folder, const std::string& name,
                    MadeCopy& copy);
