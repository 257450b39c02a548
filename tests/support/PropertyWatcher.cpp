// SPDX-License-Identifier: MIT
#include "PropertyWatcher.h"

#include <QMutexLocker>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace testsupport {

namespace {

// Records the values of a window property on a thread of its own, driven by X events. The
// constructor sets up atoms, event masks and a wake window before it starts watch(), which from
// then on is the one to read events from the connection. Readings go into a list under the mutex,
// and valuesOnceManaged() picks from it under the same mutex. To end, the destructor destroys the
// wake window, which brings the blocked thread an event to stop on.
xcb_window_t rootOf(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Reads at most 4096 units of four bytes, 16 KiB. A window destroyed in the meantime gives no
// reply and so reads as empty, like an unset property.
QString readText(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie
        = xcb_get_property(c, false, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return {};
    const QString text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                           xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}

} // namespace

PropertyWatcher::PropertyWatcher(const QByteArray &property)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even when it fails, so the error has to be asked for and the
    // object released all the same. m_connection stays null, which isWatching() and the destructor
    // go by.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    // Both requests go out before either reply is awaited, which saves a round trip. The false
    // lets the server create a name not used yet, so the atom is known before any window sets it.
    const auto propertyCookie
        = xcb_intern_atom(c, false, uint16_t(property.size()), property.constData());
    const auto wmStateCookie = xcb_intern_atom(c, false, 8, "WM_STATE");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, propertyCookie, nullptr);
    m_property = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    atom = xcb_intern_atom_reply(c, wmStateCookie, nullptr);
    m_wmState = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);

    // New top-level windows are announced on the root window.
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, rootOf(c), XCB_CW_EVENT_MASK, &rootEvents);
    // A window of the watcher's own, whose destruction tells the thread to end.
    m_wakeWindow = xcb_generate_id(c);
    const uint32_t wakeEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_wakeWindow, rootOf(c), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &wakeEvents);
    // Everything above is in place once the server has answered.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    m_thread = std::thread([this] { watch(); });
}

PropertyWatcher::~PropertyWatcher()
{
    if (!m_connection)
        return;
    // Destroyed from a second connection, since this one belongs to the thread now.
    if (xcb_connection_t *other = xcb_connect(nullptr, nullptr)) {
        xcb_destroy_window(other, m_wakeWindow);
        // Requests are buffered: without the flush the server might not hear of the destruction,
        // and join() would wait for ever.
        xcb_flush(other);
        m_thread.join();
        xcb_disconnect(other);
    } else {
        m_thread.detach();
    }
    // Closed only after the join, since the thread uses the connection until its last event.
    xcb_disconnect(m_connection);
}

QStringList PropertyWatcher::valuesOnceManaged(const QString &window) const
{
    // Base 0 takes decimal ids and 0x ones alike. Text that is no number gives 0, which no reading
    // carries.
    const quint32 id = window.toUInt(nullptr, 0);
    QMutexLocker locker(&m_mutex);
    QStringList result;
    for (const Reading &reading : m_readings)
        if (reading.window == id && reading.managed)
            result << reading.value;
    return result;
}

void PropertyWatcher::watch()
{
    xcb_connection_t *c = m_connection;
    const xcb_window_t root = rootOf(c);
    QList<xcb_window_t> managed;
    // A broken connection gives a null event and ends the loop too.
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        // The top bit marks events sent by another client and is no part of the type.
        const uint8_t type = event->response_type & 0x7f;
        xcb_window_t window = XCB_WINDOW_NONE;
        bool done = false;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root && created->window != m_wakeWindow) {
                window = created->window;
                // From here on each change is announced; the value it had until now is read
                // right after.
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *changed = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (changed->atom == m_property) {
                window = changed->window;
            } else if (changed->atom == m_wmState && !managed.contains(changed->window)) {
                // Managed from now on: the value the window manager found is read right after.
                window = changed->window;
                // Remembered once, so later changes of WM_STATE, as when the window is minimised,
                // add no reading.
                managed.append(window);
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            done = reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == m_wakeWindow;
        }
        std::free(event);
        if (done)
            break;
        // A window created untitled, titled A, managed and then titled B leaves an empty text and
        // A as unmanaged readings, then A and B as managed ones; valuesOnceManaged() returns A, B.
        if (window != XCB_WINDOW_NONE) {
            const QString value = readText(c, window, m_property);
            // Locked only after the round trip to the server, so that a caller of
            // valuesOnceManaged() does not wait on the X server.
            QMutexLocker locker(&m_mutex);
            m_readings.append({window, value, managed.contains(window)});
        }
    }
}

} // namespace testsupport
