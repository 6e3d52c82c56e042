#!/usr/bin/env python3
"""dashboard-check.py DASHBOARD: every query of the Grafana dashboard is PromQL that promtool
accepts and names only the metric families that the service writes."""
import json
import os
import re
import subprocess
import sys
import tempfile

FAMILIES = {
    "quelt_ping_up", "quelt_ping_probes_total", "quelt_ping_outcomes_total",
    "quelt_ping_last_rtt_seconds", "quelt_ping_state_changes_total",
    "quelt_ping_state_since_seconds", "quelt_ping_last_probe_seconds",
    "quelt_ping_interval_seconds", "quelt_ping_timeout_seconds",
}
# The histogram's series.
FAMILIES |= {"quelt_ping_rtt_seconds" + s for s in ("_bucket", "_sum", "_count")}
KEYWORDS = {"by", "without", "on", "ignoring", "group_left", "group_right", "and", "or",
            "unless", "bool", "offset", "inf", "nan"}


def queries(dashboard):
    """(where, expression) for every panel target, annotation and query variable."""
    for panel in dashboard.get("panels", []):
        for target in panel.get("targets", []):
            yield f'panel "{panel.get("title")}" {target.get("refId")}', target["expr"]
    for annotation in dashboard.get("annotations", {}).get("list", []):
        if "expr" in annotation:
            yield f'annotation "{annotation.get("name")}"', annotation["expr"]
    for variable in dashboard.get("templating", {}).get("list", []):
        if variable.get("type") != "query":
            continue
        query = variable["query"]
        query = query.get("query", "") if isinstance(query, dict) else query
        # Grafana's own functions around a PromQL selector or expression.
        match = re.fullmatch(r"\s*(?:label_values|query_result)\((.*?)(?:,\s*\w+)?\)\s*", query)
        if not match:
            sys.exit(f'variable "{variable["name"]}": a query of no known form: {query}')
        yield f'variable "{variable["name"]}"', match.group(1)


def as_promql(expression):
    """Grafana's interval variables stand for a duration; $host stays inside its quotes."""
    return re.sub(r"\$__(?:rate_interval|interval|range)\b", "5m", expression)


def names(expression):
    """The metric names of an expression: words outside strings, label sets and label lists
    that call no function and are no keyword."""
    text = re.sub(r'"(?:[^"\\]|\\.)*"', '""', expression)
    text = re.sub(r"\{[^}]*\}", "", text)
    text = re.sub(r"\b(?:by|without|on|ignoring|group_left|group_right)\s*\([^)]*\)", "", text)
    text = re.sub(r"\[[^\]]*\]", "", text)
    found = set()
    for word in re.finditer(r"(?<![\w.])[A-Za-z_:][\w:]*", text):
        rest = text[word.end():].lstrip()
        if rest.startswith("(") or word.group(0).lower() in KEYWORDS:
            continue
        found.add(word.group(0))
    return found


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        dashboard = json.load(f)
    failures = []
    checked = list(queries(dashboard))
    if not checked:
        failures.append("no query at all")
    for where, expression in checked:
        found = names(as_promql(expression))
        if not found:
            failures.append(f"{where}: names no metric: {expression}")
        for name in sorted(found - FAMILIES):
            failures.append(f"{where}: {name} is none of the service's families")
    # promtool parses each one as the expression of a recording rule.
    with tempfile.NamedTemporaryFile("w", suffix=".yml", delete=False) as rules:
        rules.write("groups:\n  - name: dashboard\n    rules:\n")
        for i, (_, expression) in enumerate(checked):
            rules.write(f"      - record: dashboard:query_{i}\n        expr: {json.dumps(as_promql(expression))}\n")
    try:
        result = subprocess.run(["promtool", "check", "rules", rules.name], capture_output=True, text=True)
    finally:
        os.unlink(rules.name)
    if result.returncode != 0:
        failures.append("promtool does not accept a query:\n" + result.stdout + result.stderr)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"{len(checked)} queries, all of them PromQL over the service's families")
    return 0


if __name__ == "__main__":
    sys.exit(main())
