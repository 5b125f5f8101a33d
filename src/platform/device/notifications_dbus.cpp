// The desktop's notification service over D-Bus: org.freedesktop.Notifications.Notify on the
// session bus. Only the connection to an existing bus is made (never an auto-launched one), the
// call is sent without waiting for the answer, and every failure is a logged false.
#include <dbus/dbus.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/notifications.h"

namespace lantern {

namespace {

// A variable that is set but empty counts as unset, so the lookup moves on to the runtime folder.
// With XDG_RUNTIME_DIR=/run/user/1000 the result is "unix:path=/run/user/1000/bus"; an empty
// result tells connect() there is no bus.
std::string sessionBusAddress() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path socket = std::filesystem::path(run) / "bus";
    std::error_code ec;
    // The error_code overload makes a missing path answer false instead of throwing.
    if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
  }
  return {};
}

class SessionBusPresenter : public NotificationPresenter {
 public:
  explicit SessionBusPresenter(std::string address) : address_(std::move(address)) {}
  ~SessionBusPresenter() override {
    if (connection_) {
      // libdbus wants a private connection closed before its last reference goes; unref alone does
      // not close it.
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }

  bool show(const std::string& title, const std::string& text) override {
    if (!connect()) return false;
    DBusMessage* msg = dbus_message_new_method_call(
        "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify");
    if (!msg) return false;
    const char* app = title.c_str();
    const char* icon = "";
    const char* summary = title.c_str();
    const char* body = text.c_str();
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(msg, &args);
    // Notify reads its arguments by position: application name, id to replace (0 for none), icon,
    // summary, body, actions, hints, timeout (-1 leaves it to the server). The && chain stops at
    // the first failed append, so a half-built message is never sent.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    // Actions and hints are empty, yet both arrays must be opened and closed, because their types
    // are part of the call's signature.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    ok = ok && dbus_connection_send(connection_, msg, nullptr);
    // The send queue holds its own reference, so ours is dropped whether or not the send
    // succeeded.
    dbus_message_unref(msg);
    if (!ok) {
      spdlog::warn("[notifications]: the notification could not be sent on the session bus");
      return false;
    }
    // Sending only queues the message, and no main loop here would write it out. The flush blocks
    // until the queue is written, so true means sent, not shown.
    dbus_connection_flush(connection_);
    return true;
  }

 private:
  // Runs before each show(): a live connection is reused, a dropped one is released and opened
  // anew. With no fixed address the environment is consulted on each attempt, so a bus socket that
  // appears later is found.
  bool connect() {
    if (connection_ && dbus_connection_get_is_connected(connection_)) return true;
    if (connection_) {
      dbus_connection_unref(connection_);
      connection_ = nullptr;
    }
    const std::string address = address_.empty() ? sessionBusAddress() : address_;
    if (address.empty()) {
      if (!toldNoBus_) spdlog::info("[notifications]: no session bus; reminders are recorded only");
      toldNoBus_ = true;
      return false;
    }
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    // A connection opened by address must register with the bus before it may send other messages.
    if (c && !dbus_bus_register(c, &err)) {
      dbus_connection_close(c);
      dbus_connection_unref(c);
      c = nullptr;
    }
    if (!c) {
      if (!toldNoBus_) {
        spdlog::info("[notifications]: the session bus {} cannot be reached ({}); reminders are "
                     "recorded only",
                     address, err.message ? err.message : "no answer");
      }
      toldNoBus_ = true;
      dbus_error_free(&err);
      return false;
    }
    // With this flag set, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(c, false);
    connection_ = c;
    return true;
  }

  std::string address_;
  DBusConnection* connection_ = nullptr;
  // Shared by both failure messages and never reset, so at most one of them is logged per
  // presenter.
  bool toldNoBus_ = false;
};

}  // namespace

std::unique_ptr<NotificationPresenter> makeSessionBusPresenter(std::string address) {
  return std::make_unique<SessionBusPresenter>(std::move(address));
}

}  // namespace lantern
