#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader sees of the desktop, for the tests, through the same library (pyatspi).

It listens to every object, window and focus event, as a reader does, so that applications send
them, and answers requests read from standard input, one JSON object a line, with one JSON line
each on standard output:

  {"op": "tree", "pid": N}  the accessible tree of that process's application, or null
  {"op": "events"}          the events received since the last request of them
  {"op": "focus"}           the object that last took the focus, or null, with its place on
                            the screen, its table's name and its column's header where it is
                            a table's cell

A tree node has its role, name, description, states, text (where it has text), value (where it
has one: current, minimum and maximum) and children. An event has its type, its detail numbers,
the process it came from and its source's path, role and name.
"""

import json
import sys

import pyatspi
from gi.repository import GLib

events = []
focused = None


def states(accessible):
    return sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())


def node(accessible):
    result = {
        "path": accessible.path,
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "states": states(accessible),
        "children": [node(child) for child in accessible if child is not None],
    }
    try:
        result["text"] = accessible.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    try:
        value = accessible.queryValue()
        result["value"] = {"current": value.currentValue, "minimum": value.minimumValue,
                           "maximum": value.maximumValue}
    except NotImplementedError:
        pass
    return result


def focus_node():
    """The focused object without its children, as a reader presents a cell of a table."""
    if focused is None:
        return None
    result = {
        "path": focused.path,
        "role": focused.getRoleName(),
        "name": focused.name,
        "states": states(focused),
    }
    try:
        box = focused.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        result["extents"] = {"x": box.x, "y": box.y, "width": box.width, "height": box.height}
    except Exception:
        pass
    table = focused.parent
    if table is not None:
        result["parent"] = {"role": table.getRoleName(), "name": table.name}
        headers = column_headers(focused, table)
        if headers is not None:
            result["columnHeaders"] = [header.name for header in headers if header is not None]
    return result


def column_headers(cell, table):
    """The headers of a cell's column, found as a reader finds them: from the cell, else from
    its table by the cell's place."""
    if "TableCell" in pyatspi.listInterfaces(cell):
        try:
            return cell.queryTableCell().columnHeaderCells
        except Exception:
            pass
    try:
        grid = table.queryTable()
    except NotImplementedError:
        return None
    column = grid.getColumnAtIndex(cell.getIndexInParent())
    return [grid.getColumnHeader(column)] if column >= 0 else []


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def on_event(event):
    global focused
    record = {"type": event.type, "detail1": event.detail1, "detail2": event.detail2}
    if event.type == "object:property-change:accessible-name":
        # The new name, which the library hands over as the object named by it.
        data = event.any_data
        record["name"] = data if isinstance(data, str) else getattr(data, "name", str(data))
    try:
        record["pid"] = event.source.get_process_id()
        record["path"] = event.source.path
        record["role"] = event.source.getRoleName()
        record["name"] = event.source.name
    except Exception as error:  # the source may be gone already
        record["error"] = str(error)
    if event.type.startswith("object:state-changed:focused") and event.detail1:
        focused = event.source
    events.append(record)


def answer(request):
    global events
    if request["op"] == "tree":
        app = application(request["pid"])
        return {"tree": node(app) if app is not None else None}
    if request["op"] == "focus":
        return {"focus": focus_node()}
    if request["op"] == "events":
        taken, events = events, []
        return {"events": taken}
    return {"error": "unknown request"}


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        reply = answer(json.loads(line))
    except Exception as error:
        reply = {"error": str(error)}
    sys.stdout.write(json.dumps(reply) + "\n")
    sys.stdout.flush()
    return True


def main():
    for kind in ("object:", "window:", "focus:"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    sys.stdout.write(json.dumps({"ready": True}) + "\n")
    sys.stdout.flush()
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
