#!/usr/bin/env python3
"""Checks a running tapbars through AT-SPI, as a screen reader sees it.

Usage: atspi_check.py [--bar-name FORMAT] EXPECTED [COMMAND]
  FORMAT:   the bars' names, {} standing for the byte offset each shows
            (default "Byte {}", as in English; "Byte an Position {}" in
            German)
  EXPECTED: nine comma-separated bar values; "52|0" accepts either (a bar
            whose byte may fall in PipeWire's leading silence, so it need
            never show 52)
  COMMAND:  a shell command to run while capturing, before "stop"; it must
            succeed

Finds the application "tapbars" on the accessibility bus, expects the buttons
"start" and "stop" (their captions in every language) and nine progress bars
named by FORMAT, each described by the byte it shows (its tap offset), from 0
to 260 at 0, presses "start", and watches the bars until each has shown an
expected value and announced a change of value (a bar that may stay at 0 need
not). Between, a bar may read 0: a pass that caught silence, where a loaded
machine's player fell behind. Any other value fails. Then it runs COMMAND and
presses "stop". Exits non-zero, with the reason, on any mismatch.
tests/desktop.sh and the package's as-installed tests run it under Xvfb with a
session bus of their own.
"""
import subprocess, sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

args = sys.argv[1:]
bar_name = "Byte {}"
if args[:1] == ["--bar-name"]:
    bar_name, args = args[1], args[2:]
expected = [{float(v) for v in bar.split("|")} for bar in args[0].split(",")]
offsets = [10, 200, 400, 600, 800, 1000, 1200, 1400, 1500]

def tree(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from tree(child)

app, deadline = None, time.monotonic() + 20
while app is None and time.monotonic() < deadline:
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    app = next((a for a in apps if a is not None and a.get_name() == "tapbars"), None)
    time.sleep(0.2)
if app is None:
    sys.exit("tapbars never showed up on the accessibility bus")

nodes = list(tree(app))
buttons = {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.PUSH_BUTTON}
bars = [n for n in nodes if n.get_role() == Atspi.Role.PROGRESS_BAR]
print("buttons:", sorted(buttons), "bars:", [b.get_name() for b in bars])
print("descriptions:", [b.get_description() for b in bars])
if sorted(buttons) != ["start", "stop"] or len(bars) != 9:
    sys.exit("expected the buttons start and stop and nine bars")
if [b.get_name() for b in bars] != [bar_name.format(n) for n in offsets]:
    sys.exit(f"expected the bars named {bar_name.format(offsets[0])!r} to "
             f"{bar_name.format(offsets[-1])!r}")
for b, offset in zip(bars, offsets):
    if str(offset) not in b.get_description().split():
        sys.exit(f"{b.get_name()}: its description does not name byte {offset}")
for b in bars:
    if (b.get_minimum_value(), b.get_maximum_value(), b.get_current_value()) != (0, 260, 0):
        sys.exit(f"{b.get_name()}: range or start value wrong")

# A bar that may stay at its start value, 0, cannot be asked to announce a change.
must_change = {b.get_name() for b, want in zip(bars, expected) if 0 not in want}
changed = set()
def on_change(event):
    changed.add(event.source.get_name())
listener = Atspi.EventListener.new(on_change)
listener.register("object:property-change:accessible-value")

buttons["start"].do_action(0)
# Every value each bar showed, polled faster than a pass.
seen = [set() for _ in bars]
must_show = [set() if 0.0 in want else want for want in expected]
loop, deadline = GLib.MainLoop(), time.monotonic() + 15
def shown_all():
    return all(not must or must & values for must, values in zip(must_show, seen))
def poll():
    for values, b in zip(seen, bars):
        values.add(b.get_current_value())
    done = shown_all() and must_change <= changed
    if done or time.monotonic() > deadline:
        loop.quit()
        return False
    return True
GLib.timeout_add(100, poll)
loop.run()
while_running = None
if len(args) > 1:
    while_running = subprocess.run(args[1], shell=True).returncode
buttons["stop"].do_action(0)

print("seen:", [sorted(f"{v:g}" for v in values) for values in seen],
      "expected:", ["|".join(f"{v:g}" for v in sorted(w)) for w in expected])
print("value-change events from:", sorted(changed))
strange = [f"{b.get_name()} showed {v:g}" for b, want, values in zip(bars, expected, seen)
           for v in sorted(values - want - {0.0})]
if strange:
    sys.exit("the bars showed values that are not the captured bytes: " + "; ".join(strange))
if not shown_all():
    sys.exit("not every bar showed its captured byte")
if not must_change <= changed:
    sys.exit("not every bar announced its change of value")
if while_running not in (None, 0):
    sys.exit(f"while capturing, {args[1]!r} failed ({while_running})")
