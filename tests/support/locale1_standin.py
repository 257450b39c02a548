#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A stand-in for systemd's locale service on the bus that DBUS_SYSTEM_BUS_ADDRESS names. It owns
# org.freedesktop.locale1, exposes Locale (initially the arguments given), and reads one
# announcement a line from its standard input, answering "sent" once it is on the bus and the
# clients that have called the service have read it (each has answered a Ping sent after it, by
# the same connection):
#   set<TAB>["LANG=fi_FI.UTF-8"]           Locale changes and PropertiesChanged says so, as the
#                                          real service does
#   raw<TAB>SIGNATURE<TAB>ARGUMENTS        PropertiesChanged with these arguments, a Python
#                                          expression that may use the dbus module's types
#   impostor<TAB>SIGNATURE<TAB>ARGUMENTS   the same, sent by a connection that does not own the name
#   mute                                   from now on Get is never answered, as by a service that
#                                          is stuck
#   flood<TAB>COUNT                        "Locale invalidated" that many times, as fast as it can
#   invalidate<TAB>["LANG=fi_FI.UTF-8"]    Locale changes and PropertiesChanged only says that it
#                                          is invalidated, without the new value
#   hold                                   from now on Get and GetAll are answered only at release,
#                                          with what Locale held when they were asked, as by a
#                                          service that answers late
#   release                                the answers held are sent, in the order asked, and later
#                                          calls are answered at once again
# Each call of its own it answers it also says on standard output, as "called Get" or
# "called GetAll", so that a test can wait until a client has reached it.
import os
import sys

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.locale1"
PATH = "/org/freedesktop/locale1"
PROPERTIES = "org.freedesktop.DBus.Properties"


class Locale1(dbus.service.Object):
    def __init__(self, bus, locale):
        super().__init__(bus, PATH)
        self.locale = locale
        self.callers = set()
        self.mute = False
        self.hold = False
        self.held = []

    def value(self):
        return dbus.Array(self.locale, signature="s")

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Get(self, interface, name, sender=None, reply=None, error=None):
        self.callers.add(sender)
        print("called Get", flush=True)
        if self.mute:
            return
        if interface == SERVICE and name == "Locale":
            self.answer(reply, self.value())
            return
        error(dbus.exceptions.DBusException(
            name, name="org.freedesktop.DBus.Error.UnknownProperty"))

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def GetAll(self, interface, sender=None, reply=None, error=None):
        self.callers.add(sender)
        print("called GetAll", flush=True)
        self.answer(reply, {"Locale": self.value()} if interface == SERVICE else {})

    # The value is taken now, so that an answer held past a change is the old one.
    def answer(self, reply, value):
        if self.hold:
            self.held.append((reply, value))
        else:
            reply(value)

    def release(self):
        self.hold = False
        held, self.held = self.held, []
        for reply, value in held:
            reply(value)

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    address = os.environ["DBUS_SYSTEM_BUS_ADDRESS"]
    bus = dbus.bus.BusConnection(address)
    impostor = dbus.bus.BusConnection(address)
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    service = Locale1(bus, sys.argv[1:])
    loop = GLib.MainLoop()

    def send_raw(connection, signature, expression):
        message = dbus.lowlevel.SignalMessage(PATH, PROPERTIES, "PropertiesChanged")
        message.append(*eval(expression, {"dbus": dbus}), signature=signature)
        connection.send_message(message)
        connection.flush()

    # Messages reach a client in the order a connection sent them, so its answer to a Ping shows
    # that it has read what came before; one that has gone answers with an error.
    def sent_when_read(connection):
        waiting = set(service.callers)

        def answered(caller):
            waiting.discard(caller)
            if not waiting:
                print("sent", flush=True)

        if not waiting:
            print("sent", flush=True)
        for caller in list(waiting):
            connection.call_async(caller, "/", "org.freedesktop.DBus.Peer", "Ping", "", (),
                                  lambda caller=caller: answered(caller),
                                  lambda error, caller=caller: answered(caller))

    def on_line(channel, condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        parts = line.rstrip("\n").split("\t")
        connection = bus
        if parts[0] == "set":
            service.locale = eval(parts[1])
            service.PropertiesChanged(SERVICE, {"Locale": service.value()}, [])
            bus.flush()
        elif parts[0] == "raw":
            send_raw(bus, parts[1], parts[2])
        elif parts[0] == "invalidate":
            service.locale = eval(parts[1])
            service.PropertiesChanged(SERVICE, dbus.Dictionary({}, signature="sv"), ["Locale"])
            bus.flush()
        elif parts[0] == "mute":
            service.mute = True
        elif parts[0] == "hold":
            service.hold = True
        elif parts[0] == "release":
            service.release()
            bus.flush()
        elif parts[0] == "flood":
            for _ in range(int(parts[1])):
                service.PropertiesChanged(SERVICE, dbus.Dictionary({}, signature="sv"),
                                          ["Locale"])
            bus.flush()
        elif parts[0] == "impostor":
            connection = impostor
            send_raw(impostor, parts[1], parts[2])
        sent_when_read(connection)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP,
                      on_line)
    print("ready", flush=True)
    loop.run()
    del name


main()
