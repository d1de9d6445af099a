"""A Secret Service on the session bus that holds nothing and refuses to store anything, as a
damaged or misbehaving keyring does: lookups find no item, every attempt to store one fails.
Usage: failing_secret_service.py READY_FILE (the file is written once the name is owned). A keyring
daemon that the bus started earlier is stopped first, so that this one answers in its place."""

import os
import signal
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

REFUSAL = "The keyring refused to store the item."
COLLECTION = "/org/freedesktop/secrets/collection/login"

INTERFACES = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession">
      <arg direction="in" type="s" name="algorithm"/><arg direction="in" type="v" name="input"/>
      <arg direction="out" type="v" name="output"/><arg direction="out" type="o" name="result"/>
    </method>
    <method name="SearchItems">
      <arg direction="in" type="a{ss}" name="attributes"/>
      <arg direction="out" type="ao" name="unlocked"/><arg direction="out" type="ao" name="locked"/>
    </method>
    <method name="ReadAlias">
      <arg direction="in" type="s" name="name"/><arg direction="out" type="o" name="collection"/>
    </method>
    <method name="Unlock">
      <arg direction="in" type="ao" name="objects"/>
      <arg direction="out" type="ao" name="unlocked"/><arg direction="out" type="o" name="prompt"/>
    </method>
    <method name="GetSecrets">
      <arg direction="in" type="ao" name="items"/><arg direction="in" type="o" name="session"/>
      <arg direction="out" type="a{o(oayays)}" name="secrets"/>
    </method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem">
      <arg direction="in" type="a{sv}" name="properties"/><arg direction="in" type="(oayays)" name="secret"/>
      <arg direction="in" type="b" name="replace"/>
      <arg direction="out" type="o" name="item"/><arg direction="out" type="o" name="prompt"/>
    </method>
    <method name="SearchItems">
      <arg direction="in" type="a{ss}" name="attributes"/><arg direction="out" type="ao" name="results"/>
    </method>
    <property name="Items" type="ao" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Locked" type="b" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
</node>""")


def service_call(connection, sender, path, interface, method, params, invocation):
    if method == "OpenSession" and params.unpack()[0] != "plain":
        # Only the plain transfer, so that no key exchange is needed; clients fall back to it.
        invocation.return_dbus_error("org.freedesktop.DBus.Error.NotSupported", "Algorithm not supported")
    elif method == "OpenSession":
        invocation.return_value(GLib.Variant("(vo)", (GLib.Variant("s", ""),
                                                        "/org/freedesktop/secrets/session/1")))
    elif method == "SearchItems":
        invocation.return_value(GLib.Variant("(aoao)", ([], [])))
    elif method == "ReadAlias":
        invocation.return_value(GLib.Variant("(o)", (COLLECTION,)))
    elif method == "Unlock":
        invocation.return_value(GLib.Variant("(aoo)", (params.unpack()[0], "/")))
    elif method == "GetSecrets":
        invocation.return_value(GLib.Variant("(a{o(oayays)})", ({},)))
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.NotSupported", method)


def collection_call(connection, sender, path, interface, method, params, invocation):
    if method == "SearchItems":
        invocation.return_value(GLib.Variant("(ao)", ([],)))
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", REFUSAL)


def service_property(connection, sender, path, interface, name):
    return GLib.Variant("ao", [COLLECTION])


def collection_property(connection, sender, path, interface, name):
    return {"Items": GLib.Variant("ao", []), "Label": GLib.Variant("s", "Login"),
            "Locked": GLib.Variant("b", False), "Created": GLib.Variant("t", 0),
            "Modified": GLib.Variant("t", 0)}[name]


def stop_current_owner(bus):
    """Stops the process that owns the Secret Service's name on this bus, if any, and waits for the
    name to be free."""
    def call(method, *args):
        signature = "(" + "s" * len(args) + ")"
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                              GLib.Variant(signature, args), None, Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    if not call("NameHasOwner", "org.freedesktop.secrets"):
        return
    os.kill(call("GetConnectionUnixProcessID", "org.freedesktop.secrets"), signal.SIGTERM)
    deadline = time.monotonic() + 10
    while call("NameHasOwner", "org.freedesktop.secrets"):
        if time.monotonic() > deadline:
            raise SystemExit("the running Secret Service did not stop")
        time.sleep(0.1)


def main():
    ready_file = sys.argv[1]
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    stop_current_owner(bus)
    service, collection = INTERFACES.interfaces
    bus.register_object("/org/freedesktop/secrets", service, service_call, service_property, None)
    for path in (COLLECTION, "/org/freedesktop/secrets/aliases/default"):
        bus.register_object(path, collection, collection_call, collection_property, None)

    def owned(*_):
        with open(ready_file, "w") as ready:
            ready.write("ready\n")

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.secrets", Gio.BusNameOwnerFlags.NONE, owned,
                                   lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
