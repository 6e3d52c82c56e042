#include "report/ReportOptions.h"

namespace report {
namespace {

bool ReadDay(const std::string& option, const std::string& value, Day& day, std::string& error) {
  if (ReadDate(value, day)) return true;
  error = option + ": '" + value + "' is no date; write it as YYYY-MM-DD, for instance 2026-01-05";
  return false;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, ReportOptions& options,
                  std::string& error) {
  bool sinceSet = false, untilSet = false, optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    // Options with a value: --name VALUE or --name=VALUE.
    std::string name = arg, value;
    bool valueGiven = false;
    if (std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      valueGiven = true;
    }
    static const char* const kWithValue[] = {"--log", "--since", "--until", "--locale",
                                             "--csv", "--order", "--svg"};
    bool known = false;
    for (const char* option : kWithValue) known = known || name == option;
    if (!known) {
      error = "unknown option '" + arg + "'; --help lists the options";
      return false;
    }
    if (!valueGiven) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value; --help says which";
        return false;
      }
      value = args[++i];
    }
    if (name == "--log") {
      options.log = value;
    } else if (name == "--since") {
      if (!ReadDay(name, value, options.period.first, error)) return false;
      sinceSet = true;
    } else if (name == "--until") {
      if (!ReadDay(name, value, options.period.last, error)) return false;
      untilSet = true;
    } else if (name == "--locale") {
      options.locale = value;
    } else if (name == "--csv") {
      if (value != "days" && value != "outages") {
        error = "--csv takes 'days' (one row per day) or 'outages' (one row per outage)";
        return false;
      }
      options.csv = value == "days" ? CsvKind::Days : CsvKind::Outages;
    } else if (name == "--order") {
      if (value != "longest" && value != "time") {
        error = "--order takes 'longest' (longest outage first) or 'time' (in time order)";
        return false;
      }
      options.outagesInTimeOrder = value == "time";
    } else {
      options.svg = value;
    }
  }
  if (sinceSet && untilSet && options.period.first > options.period.last) {
    error = "--since " + DateText(options.period.first) + " is after --until " +
            DateText(options.period.last) + "; give the earlier day to --since";
    return false;
  }
  if (!options.log.empty() && !options.files.empty()) {
    error = "name either a log with --log or the files to read, not both";
    return false;
  }
  return true;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [OPTION]... [FILE]...\n"
         "Availability of the pinged host from the service's logs: per day, the outages and\n"
         "the current state. Reads the service's log beside this program and its rotated\n"
         "siblings, or the FILEs named, in time order. It never writes to a log, but like the\n"
         "viewer it takes the log for a moment first: a missing log is created empty and one\n"
         "of 5,000,000 bytes or more is moved aside.\n"
         "\n"
         "  --log FILE       read FILE and its rotated siblings (FILE's name_YYMMDD_HHNNSS.log)\n"
         "  --since DATE     first day of the report, as YYYY-MM-DD\n"
         "  --until DATE     last day of the report, as YYYY-MM-DD\n"
         "  --locale NAME    read timestamps written under locale NAME (default: this one)\n"
         "  --csv days       print CSV instead: one row per day\n"
         "  --csv outages    print CSV instead: one row per outage\n"
         "  --order longest  list outages longest first (the default)\n"
         "  --order time     list outages in time order\n"
         "  --svg FILE       also write a timeline picture (SVG) to FILE\n"
         "  --help           print this help\n"
         "  --version        print the version\n"
         "\n"
         "Exit status: 0 report printed, 1 a file could not be read or written, 2 bad option.\n";
}

}  // namespace report
