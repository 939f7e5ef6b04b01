#include "platform/XClipboardText.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <poll.h>

namespace {

// How long the other program has to hand over its text, parts and all: as
// long as Qt's own clipboard waits for an answer.
constexpr int AnswerWaitMs = 5000;

struct TFreeWithMalloc {
  void operator()(void* Pointer) const { std::free(Pointer); }
};
template <class T> using TXOwned = std::unique_ptr<T, TFreeWithMalloc>;

} // namespace

// One transfer of a selection into a property of an unmapped window of our
// own, on a connection of our own: the window's connection to the X server
// reads its own events, which this never touches.
class TXClipboardText::TTransfer {
public:
  TTransfer() : FConnection(xcb_connect(nullptr, nullptr)) {}
  ~TTransfer() { xcb_disconnect(FConnection); }
  TTransfer(const TTransfer&) = delete;
  TTransfer& operator=(const TTransfer&) = delete;

  TXClipboardText Read(QClipboard::Mode Mode, qsizetype LongestBytes)
  {
    if (xcb_connection_has_error(FConnection) != 0 || !Ask(Mode))
      return {};
    TXOwned<xcb_get_property_reply_t> Head(xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, FWindow, FProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    if (!Head)
      return {};
    if (Head->type == FIncremental)
      return ReadInParts(*Head, LongestBytes);
    TXClipboardText Text;
    Text.FSize = xcb_get_property_value_length(Head.get()) + Head->bytes_after;
    if (Text.FSize > LongestBytes) {
      Text.FState = TState::TooLong;
      return Text;
    }
    std::optional<QByteArray> Bytes = Take(Text.FSize);
    if (!Bytes)
      return {};
    Text.FUtf8 = std::move(*Bytes);
    Text.FState = TState::Read;
    return Text;
  }

private:
  xcb_connection_t* FConnection;
  const QDeadlineTimer FDeadline{AnswerWaitMs};
  xcb_window_t FWindow = XCB_NONE;
  xcb_atom_t FProperty = XCB_NONE;
  xcb_atom_t FUtf8String = XCB_NONE;
  xcb_atom_t FIncremental = XCB_NONE;

  xcb_atom_t Atom(const char* Name)
  {
    TXOwned<xcb_intern_atom_reply_t> Reply(xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr));
    return Reply ? Reply->atom : XCB_NONE;
  }

  // Asks the selection's owner for its text as UTF-8; whether it put it in
  // the window's property.
  bool Ask(QClipboard::Mode Mode)
  {
    const xcb_atom_t Selection = Mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY} : Atom("CLIPBOARD");
    FUtf8String = Atom("UTF8_STRING");
    FIncremental = Atom("INCR");
    FProperty = Atom("VM_PASTED_TEXT");
    TXOwned<xcb_get_selection_owner_reply_t> Owner(
        xcb_get_selection_owner_reply(FConnection, xcb_get_selection_owner(FConnection, Selection), nullptr));
    if (!Owner || Owner->owner == XCB_NONE)
      return false;
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    FWindow = xcb_generate_id(FConnection);
    const uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, Screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Events);
    xcb_convert_selection(FConnection, FWindow, Selection, FUtf8String, FProperty, XCB_CURRENT_TIME);
    xcb_flush(FConnection);
    const TXOwned<xcb_generic_event_t> Answer = NextEvent([this](const xcb_generic_event_t& Event) {
      return (Event.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
             reinterpret_cast<const xcb_selection_notify_event_t&>(Event).requestor == FWindow;
    });
    return Answer && reinterpret_cast<const xcb_selection_notify_event_t*>(Answer.get())->property == FProperty;
  }

  // The next event Wanted picks, or none once the other program has had its
  // time to hand its text over.
  TXOwned<xcb_generic_event_t> NextEvent(const std::function<bool(const xcb_generic_event_t&)>& Wanted)
  {
    for (;;) {
      while (TXOwned<xcb_generic_event_t> Event{xcb_poll_for_event(FConnection)})
        if (Wanted(*Event))
          return Event;
      if (xcb_connection_has_error(FConnection) != 0 || FDeadline.hasExpired())
        return nullptr;
      pollfd Socket{xcb_get_file_descriptor(FConnection), POLLIN, 0};
      if (poll(&Socket, 1, static_cast<int>(FDeadline.remainingTime())) < 0 && errno != EINTR)
        return nullptr;
    }
  }

  // Up to Bytes of the UTF-8 text in the property; deleting it once it is
  // read whole asks the other program for the next part of a text sent in
  // parts. None when it holds something else.
  std::optional<QByteArray> Take(qsizetype Bytes)
  {
    const auto Words = static_cast<uint32_t>((Bytes + 3) / 4);
    TXOwned<xcb_get_property_reply_t> Value(xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 1, FWindow, FProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, Words),
        nullptr));
    const int Length = Value ? xcb_get_property_value_length(Value.get()) : 0;
    if (!Value || (Value->type != FUtf8String && Length > 0))
      return std::nullopt;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(Value.get())), Length);
  }

  // A text sent in parts: refused at once when the size declared is past the
  // bound, else read part by part until an empty one, and given up as soon
  // as the parts pass the bound.
  TXClipboardText ReadInParts(const xcb_get_property_reply_t& Head, qsizetype LongestBytes)
  {
    TXClipboardText Text;
    uint32_t Declared = 0;
    if (xcb_get_property_value_length(&Head) >= static_cast<int>(sizeof Declared))
      std::memcpy(&Declared, xcb_get_property_value(&Head), sizeof Declared);
    Text.FSize = Declared;
    if (Text.FSize > LongestBytes) {
      Text.FState = TState::TooLong;
      return Text;
    }
    xcb_delete_property(FConnection, FWindow, FProperty);
    xcb_flush(FConnection);
    for (;;) {
      const TXOwned<xcb_generic_event_t> Part = NextEvent([this](const xcb_generic_event_t& Event) {
        const auto& Change = reinterpret_cast<const xcb_property_notify_event_t&>(Event);
        return (Event.response_type & 0x7F) == XCB_PROPERTY_NOTIFY && Change.atom == FProperty &&
               Change.state == XCB_PROPERTY_NEW_VALUE;
      });
      std::optional<QByteArray> Bytes = Part ? Take(LongestBytes - Text.FUtf8.size() + 1) : std::nullopt;
      if (!Bytes)
        return {};
      xcb_flush(FConnection);
      Text.FUtf8 += *Bytes;
      Text.FSize = std::max(Text.FSize, Text.FUtf8.size());
      if (Text.FUtf8.size() > LongestBytes) {
        Text.FUtf8.clear();
        Text.FState = TState::TooLong;
        return Text;
      }
      if (Bytes->isEmpty()) {
        Text.FState = TState::Read;
        return Text;
      }
    }
  }
};

TXClipboardText TXClipboardText::Read(QClipboard::Mode Mode, qsizetype LongestBytes)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return {};
  const QClipboard* Clipboard = QGuiApplication::clipboard();
  if (Mode == QClipboard::Selection ? Clipboard->ownsSelection() : Clipboard->ownsClipboard())
    return {};
  return TTransfer().Read(Mode, LongestBytes);
}
