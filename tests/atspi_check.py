#!/usr/bin/env python3
"""Checks a running tapbars through AT-SPI, as a screen reader sees it.

Usage: atspi_check.py [--bar-name FORMAT] EXPECTED [COMMAND]
  FORMAT:   the bars' names, {} standing for 1 to 9 (default "Level {}", as
            in English; "Pegel {}" in German)
  EXPECTED: nine comma-separated bar values
  COMMAND:  a shell command to run while capturing, before "stop"; it must
            succeed

Finds the application "tapbars" on the accessibility bus, expects the buttons
"start" and "stop" (their captions in every language) and nine progress bars
named by FORMAT, each described by the byte it shows (its tap offset), from 0
to 260 at 0, presses "start",
waits until every bar shows its expected value and has announced a change of
value, runs COMMAND, then presses "stop". Exits non-zero, with the reason, on
any mismatch. tests/desktop.sh and the package's as-installed tests run it
under Xvfb with a session bus of their own.
"""
import subprocess, sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

args = sys.argv[1:]
bar_name = "Level {}"
if args[:1] == ["--bar-name"]:
    bar_name, args = args[1], args[2:]
expected = [float(v) for v in args[0].split(",")]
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
    sys.exit("expected the buttons start and stop and nine level bars")
if [b.get_name() for b in bars] != [bar_name.format(n) for n in range(1, 10)]:
    sys.exit(f"expected the bars named {bar_name.format(1)!r} to {bar_name.format(9)!r}")
for b, offset in zip(bars, offsets):
    if str(offset) not in b.get_description().split():
        sys.exit(f"{b.get_name()}: its description does not name byte {offset}")
for b in bars:
    if (b.get_minimum_value(), b.get_maximum_value(), b.get_current_value()) != (0, 260, 0):
        sys.exit(f"{b.get_name()}: range or start value wrong")

changed = set()
def on_change(event):
    changed.add(event.source.get_name())
listener = Atspi.EventListener.new(on_change)
listener.register("object:property-change:accessible-value")

buttons["start"].do_action(0)
loop, deadline = GLib.MainLoop(), time.monotonic() + 15
def poll():
    done = [b.get_current_value() for b in bars] == expected and len(changed) == 9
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

values = [b.get_current_value() for b in bars]
print("values:", values, "expected:", expected)
print("value-change events from:", sorted(changed))
if values != expected:
    sys.exit("the bars' values are not the captured bytes")
if len(changed) != 9:
    sys.exit("not every bar announced its change of value")
if while_running not in (None, 0):
    sys.exit(f"while capturing, {args[1]!r} failed ({while_running})")
