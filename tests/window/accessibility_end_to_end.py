#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The real program read and driven through the accessibility bus (AT-SPI), as a screen reader
reads it, on a private X display with a window manager:

- the window's tree: every control's role, name, description and label relation against a table;
  the rule is a separator, and no image is unnamed;
- a rating typed and pressed with the keyboard: one notification a screen reader presents, carrying
  both results, and the focus stays on "确定";
- the error box and the Confirm dialog arrive as alerts whose description is their message, with a
  named icon, and the focus comes back to where it was;
- the pointer resting on a result box too narrow for its result shows the whole result as a tooltip;
- "退出", OK: the program ends with exit status 0.

    accessibility_end_to_end.py <program>

Needs Xvfb, jwm, xdotool, xprop, dbus-daemon, at-spi2-core and python3-gi with gir1.2-atspi-2.0
(scripts/deps.sh test installs them).
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from atspi_session import Atspi, Session, SessionError  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TIME_LIMIT = 150  # seconds for the whole run; a hang fails instead of waiting for CTest's timeout


def golden_texts(flow, head, speed):
    """The specific speed and the efficiency the golden table expects for a duty."""
    with open(os.path.join(HERE, "..", "golden", "dot.tsv"), encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if fields[:4] == [flow, head, speed, "OK"]:
                return fields[4], fields[5]
    raise LookupError(f"no rated row {flow} {head} {speed} in the golden table")


EXAMPLE_NS, EXAMPLE_EFFICIENCY = golden_texts("50", "20", "2900")
RESULTS = f"比转速 {EXAMPLE_NS}，国家标准效率 {EXAMPLE_EFFICIENCY} %"

# The rating window's controls in the order of the tree: role, name, description and the name of
# the label that labels the control ("labelled-by"), or of the control the label labels
# ("label-for").
LABEL2 = " 请输入泵的流量：       "
LABEL4 = " 请输入泵的扬程：不同"
LABEL6 = " 请输入泵的转速：        "
LABEL9 = " 该泵的比转速为：       "
LABEL10 = " 该泵的国家标准效率为：          "
FORM1_CONTROLS = [
    ("label", "  单级离心清水泵效率(国家标准)          ", "", None),
    ("label", " (ns=20~300)  ", "", None),
    ("label", LABEL2, "", ("label-for", "流量 m3/h")),
    ("text", "流量 m3/h", "请输入泵的流量", ("labelled-by", LABEL2)),
    ("label", "  m3/h   ", "", None),
    ("label", LABEL4, "", ("label-for", "扬程 m")),
    ("text", "扬程 m", "请输入泵的扬程", ("labelled-by", LABEL4)),
    ("label", " m ", "", None),
    ("label", LABEL6, "", ("label-for", "转速 r/min")),
    ("text", "转速 r/min", "请输入泵的转速", ("labelled-by", LABEL6)),
    ("label", "  r/min  ", "", None),
    ("separator", "", "", None),
    ("push button", "确定", "计算比转速和国家标准效率", None),
    ("label", LABEL9, "", ("label-for", "比转速")),
    ("text", "比转速", "该泵的比转速为", ("labelled-by", LABEL9)),
    ("label", LABEL10, "", ("label-for", "国家标准效率 %")),
    ("text", "国家标准效率 %", "该泵的国家标准效率为", ("labelled-by", LABEL10)),
    ("label", " % ", "", None),
    ("push button", "退出", "退出程序", None),
]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return ok


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def descendants(node):
    for child in children(node):
        if child is not None:
            yield child
            yield from descendants(child)


def relation(node):
    relations = node.get_relation_set()
    if not relations:
        return None
    first = relations[0]
    return (first.get_relation_type().value_nick, first.get_target(0).get_name())


def row(node):
    return (node.get_role_name(), node.get_name(), node.get_description(), relation(node))


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def text_of(node):
    text = node.get_text_iface()
    return text.get_text(0, text.get_character_count())


def press(node):
    action = node.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    action.do_action(names.index("Press"))


def unnamed_images(root):
    return [row(n) for n in descendants(root) if n.get_role_name() in ("image", "icon") and not n.get_name()]


def presented(events, focus):
    """What of these events a screen reader such as Orca presents without being asked: a
    notification that shows, a window that activates, the focus moving, and a change of the focused
    control's name or description."""
    shown = []
    for e in events:
        if e.type == "object:state-changed:showing" and e.detail1 == 1 and e.role == "notification":
            shown.append(("notification", e.name))
        elif e.type == "window:activate":
            shown.append(("window", e.name))
        elif e.type == "object:state-changed:focused" and e.detail1 == 1:
            shown.append(("focus", e.name))
        elif e.type.startswith("object:property-change:accessible-") and e.source == focus:
            shown.append(("change of the focused control", e.name))
    return shown


def wait_alert(session, title):
    """The alert window titled title, once it has been activated."""
    window = session.window(title, 15)
    if window is None:
        return None
    session.wait(lambda: any(e.type == "window:activate" and e.name == title for e in session.events), 5)
    return window


def check_alert(session, title, message, icon, buttons):
    alert = wait_alert(session, title)
    if not check(alert is not None, "no window titled %r appeared on the bus" % title):
        return None
    check(alert.get_role_name() == "alert", "%s is a %s, not an alert" % (title, alert.get_role_name()))
    check(alert.get_description() == message,
          "%s's description is %r, not its message %r" % (title, alert.get_description(), message))
    check(any(e.type == "window:activate" and e.role == "alert" and e.name == title for e in session.events),
          "no window:activate event came from the %s alert" % title)
    inside = [(n.get_role_name(), n.get_name()) for n in children(alert)]
    expected = [("image", icon), ("paragraph", message)] + [("push button", b) for b in buttons]
    check(inside == expected, "%s holds %r, expected %r" % (title, inside, expected))
    check(not unnamed_images(alert), "%s has unnamed images: %r" % (title, unnamed_images(alert)))
    return alert


def main(program):
    session = Session(os.path.join(HERE, "jwmrc"))
    started = time.monotonic()
    try:
        session.start()
        session.start_program([program])
        form = session.window("Form1", 30)
        if form is None:
            raise SessionError("no window titled Form1 appeared on the accessibility bus: " + session.log("program"))
        session.xdotool("search", "--name", "^Form1$", "windowactivate", "--sync")

        # ---- The tree ----
        # The client area is the node that holds the controls, inside the window's scroll area.
        client = next(n for n in descendants(form) if any(c.get_name() == "确定" for c in children(n)))
        controls = [row(n) for n in children(client)]
        check(len(controls) == len(FORM1_CONTROLS), "the client area holds %d controls, expected %d"
              % (len(controls), len(FORM1_CONTROLS)))
        for got, want in zip(controls, FORM1_CONTROLS):
            check(got == want, "control %r, expected %r" % (got, want))
        app = session.application()
        check(not unnamed_images(app), "unnamed images: %r" % unnamed_images(app))
        nodes = {n.get_name(): n for n in children(client) if n.get_role_name() in ("text", "push button")}
        edit1, edit4, edit5 = nodes["流量 m3/h"], nodes["比转速"], nodes["国家标准效率 %"]
        button1 = nodes["确定"]
        check(session.wait(lambda: focused(edit1), 5), "Edit1 does not have the focus at start")

        # ---- A rating, typed and pressed with the keyboard ----
        for keys in (["type", "50"], ["key", "Tab"], ["type", "20"], ["key", "Tab"], ["type", "2900"],
                     ["key", "Tab"]):
            session.xdotool(*keys)
        check(session.wait(lambda: focused(button1), 5), "Tab from the third box did not reach 确定")
        session.pump(0.3)
        mark = len(session.events)
        session.xdotool("key", "Return")
        session.wait(lambda: any(e.role == "notification" for e in session.events_since(mark)), 10)
        session.pump(0.5)  # anything that comes after it
        told = presented(session.events_since(mark), button1)
        check(told == [("notification", RESULTS)],
              "a rating presented %r, expected the one notification %r" % (told, RESULTS))
        check(focused(button1), "the focus left 确定 after the rating")
        check((text_of(edit4), text_of(edit5)) == (EXAMPLE_NS, EXAMPLE_EFFICIENCY),
              "the result boxes read %r and %r" % (text_of(edit4), text_of(edit5)))

        # ---- The pointer resting on a result box too narrow for its result ----
        box = edit4.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        session.xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
        tip = session.wait(lambda: [n for n in children(app) if n.get_role_name() == "tool tip"
                                    and n.get_state_set().contains(Atspi.StateType.SHOWING)], 10)
        check(tip and tip[0].get_name() == EXAMPLE_NS,
              "resting on Edit4 showed %r, not the whole result" % (tip and tip[0].get_name()))
        session.xdotool("mousemove", "--sync", "5", "5")

        # ---- The error box ----
        edit1.get_editable_text_iface().set_text_contents("abc")
        session.events.clear()
        session.xdotool("key", "Return")  # the focus is still on 确定
        if check_alert(session, "pumprate", "'abc' is not a valid floating point value.", "错误", ["OK"]):
            session.xdotool("key", "Return")
            check(session.window_gone("pumprate"), "the error box did not close on Enter")
            check(session.wait(lambda: focused(button1), 5), "the focus did not come back to 确定")

        # ---- The Confirm dialog: Esc keeps the window, OK ends the program ----
        session.events.clear()
        session.xdotool("key", "alt+F4")
        if check_alert(session, "Confirm", "确实要退出程序吗？", "询问", ["OK", "Cancel"]):
            session.xdotool("key", "Escape")
            check(session.window_gone("Confirm"), "Esc did not answer the Confirm dialog")
            check(session.wait(lambda: focused(button1), 5), "the focus did not come back to 确定 after Cancel")
            session.xdotool("key", "Tab", "Tab", "Tab", "Return")  # to 退出, past the result boxes
            confirm = session.window("Confirm", 15)
            if check(confirm is not None, "退出 showed no Confirm dialog"):
                # OK is pressed through its accessible action rather than with Enter: Qt 6.4's
                # bridge keeps a copy of each key event until the AT-SPI registry answers, and one
                # still waiting when the program ends is never freed. The release of the Return
                # above can still be waiting on a loaded machine; lsan.supp names that leak.
                press(next(n for n in children(confirm) if n.get_name() == "OK"))
            status = session.program_exit(15)
            check(status == 0, "the program ended with status %r, expected 0" % status)
    except SessionError as e:
        failures.append(str(e))
        print("FAIL: " + str(e), file=sys.stderr)
    finally:
        signal.alarm(0)
        if failures and session.program is not None:
            print("--- the program's output:\n" + session.log("program"), file=sys.stderr)
        session.close()
    print("%s in %.1f s" % ("failed" if failures else "passed", time.monotonic() - started))
    return 1 if failures else 0


def stopped(signum, _frame):
    if signum == signal.SIGALRM:
        raise SessionError("the run took longer than %d s" % TIME_LIMIT)
    raise SessionError("stopped by signal %d" % signum)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: accessibility_end_to_end.py <program>", file=sys.stderr)
        sys.exit(2)
    for number in (signal.SIGALRM, signal.SIGTERM, signal.SIGINT):
        signal.signal(number, stopped)
    signal.alarm(TIME_LIMIT)
    sys.exit(main(os.path.abspath(sys.argv[1])))
