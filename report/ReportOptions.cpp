#include "report/ReportOptions.h"

#include <cstdio>
#include <initializer_list>

namespace report {
namespace {

// What the options have set so far, beyond the options themselves.
struct Parsed {
  ReportOptions& options;
  // These two flags tell a day given on the command line from the default in Period; only two
  // given days are compared with each other.
  bool sinceSet = false;
  bool untilSet = false;
};

// One line of --help: the option as written, and what it does.
struct HelpLine {
  const char* usage;
  const char* text;
};

// One option: its names, whether it takes a value, what it sets, and its lines of --help. Apply
// returns false with a message that says what to do.
struct Option {
  const char* name;
  const char* shortName;  // or nullptr
  bool takesValue;
  // A plain function pointer: the lambdas in the table cannot capture, so what they change has to
  // be reached through parsed. The value is empty for an option that takes none.
  bool (*apply)(Parsed& parsed, const std::string& value, std::string& error);
  // The list only refers to its elements. They last because kOptions is a static array initialised
  // in place.
  std::initializer_list<HelpLine> help;
};

// Puts the option's name into the message, since --since and --until share this function.
bool ReadDay(const std::string& option, const std::string& value, Day& day, std::string& error) {
  if (ReadDate(value, day)) return true;
  error = option + ": '" + value + "' is no date; write it as YYYY-MM-DD, for instance 2026-01-05";
  return false;
}

// The order here is the order of the lines in --help.
const Option kOptions[] = {
    {"--log",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string&) {
       // Given twice, the last one wins. An empty value, as in "--log=", counts as no log named.
       p.options.log = value;
       return true;
     },
     {{"--log FILE", "read FILE and its rotated siblings (FILE's name_YYMMDD_HHNNSS.log)"}}},
    {"--since",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string& error) {
       p.sinceSet = true;
       return ReadDay("--since", value, p.options.period.first, error);
     },
     {{"--since DATE", "first day of the report, as YYYY-MM-DD"}}},
    {"--until",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string& error) {
       p.untilSet = true;
       return ReadDay("--until", value, p.options.period.last, error);
     },
     {{"--until DATE", "last day of the report, as YYYY-MM-DD"}}},
    {"--locale",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string&) {
       p.options.locale = value;
       return true;
     },
     {{"--locale NAME", "read timestamps written under locale NAME (default: this one)"}}},
    {"--csv",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string& error) {
       if (value != "days" && value != "outages") {
         error = "--csv takes 'days' (one row per day) or 'outages' (one row per outage)";
         return false;
       }
       // Only the two accepted words get this far, so whatever is not "days" is "outages".
       p.options.csv = value == "days" ? CsvKind::Days : CsvKind::Outages;
       return true;
     },
     {{"--csv days", "print CSV instead: one row per day"},
      {"--csv outages", "print CSV instead: one row per outage"}}},
    {"--order",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string& error) {
       if (value != "longest" && value != "time") {
         error = "--order takes 'longest' (longest outage first) or 'time' (in time order)";
         return false;
       }
       p.options.outagesInTimeOrder = value == "time";
       return true;
     },
     {{"--order longest", "list outages longest first (the default)"},
      {"--order time", "list outages in time order"}}},
    {"--svg",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string&) {
       p.options.svg = value;
       return true;
     },
     {{"--svg FILE", "also write a timeline picture (SVG) to FILE"}}},
    {"--html",
     nullptr,
     true,
     [](Parsed& p, const std::string& value, std::string&) {
       p.options.html = value;
       return true;
     },
     {{"--html FILE", "also write the whole report as one web page (HTML) to FILE"}}},
    {"--help",
     "-h",
     false,
     [](Parsed& p, const std::string&, std::string&) {
       // Only noted here: the arguments after it are still read, so "--help --nonsense" fails as
       // an unknown option.
       p.options.help = true;
       return true;
     },
     {{"--help", "print this help"}}},
    {"--version",
     nullptr,
     false,
     [](Parsed& p, const std::string&, std::string&) {
       p.options.version = true;
       return true;
     },
     {{"--version", "print the version"}}},
};

// Names must match whole: "--sin" does not find --since. The pointer leads into the static table
// and stays valid; nullptr means no such option.
const Option* Find(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name || (option.shortName != nullptr && name == option.shortName))
      return &option;
  }
  return nullptr;
}

// What the options say together.
bool CheckTogether(const Parsed& parsed, std::string& error) {
  const ReportOptions& options = parsed.options;
  // Equal days pass and ask for a report of that one day.
  if (parsed.sinceSet && parsed.untilSet && options.period.first > options.period.last) {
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

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, ReportOptions& options,
                  std::string& error) {
  Parsed parsed{options};
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are too short to be options and are kept as file names.
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      // From here on a name that starts with a dash can be given as a file. A second "--" would
      // itself be a file name.
      optionsEnd = true;
      continue;
    }
    // An option with a value: --name VALUE or --name=VALUE.
    std::size_t equals = arg.find('=');
    // Without an equals sign the position is npos and substr takes the whole argument. With one,
    // the first splits: "--svg=a=b.svg" gives the name "--svg" and the value "a=b.svg".
    std::string name = arg.substr(0, equals);
    const Option* option = Find(name);
    // A value glued to an option that takes none, as in "--help=yes", is refused here too rather
    // than dropped.
    if (option == nullptr || (!option->takesValue && equals != std::string::npos)) {
      error = "unknown option '" + arg + "'; --help lists the options";
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (option->takesValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value; --help says which";
        return false;
      }
      // The next argument is taken whatever it looks like, so "--log --csv" reads a log named
      // "--csv". Moving i on keeps the loop from reading the value again as an argument.
      value = args[++i];
    }
    if (!option->apply(parsed, value, error)) return false;
  }
  return CheckTogether(parsed, error);
}

std::string UsageText(const std::string& program) {
  std::string text =
      "Usage: " + program +
      " [OPTION]... [FILE]...\n"
      "Availability of the pinged host from the service's logs: per day, the outages and\n"
      "the current state. Reads the service's log beside this program and its rotated\n"
      "siblings, or the FILEs named, in time order. It never writes to a log, but like the\n"
      "viewer it takes the log for a moment first: a missing log is created empty and one\n"
      "of 5,000,000 bytes or more is moved aside.\n"
      "\n";
  for (const Option& option : kOptions) {
    for (const HelpLine& line : option.help) {
      char row[160];
      std::snprintf(row, sizeof row, "  %-16s %s\n", line.usage, line.text);
      text += row;
    }
  }
  text +=
      "\n"
      "Exit status: 0 report printed, 1 a file could not be read or written, or not one line\n"
      "of the log could be read, 2 bad option.\n";
  return text;
}

}  // namespace report
