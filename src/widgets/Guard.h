#pragma once
#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Keeps exceptions from unwinding through Qt's frames.
//
// Qt's own code is built without exception cleanup: an exception that unwinds
// through its frames (the mouse handling in QApplication::notify, the button
// that emits clicked) skips the destructors of their locals, and those objects
// leak. Every handler connected to a signal is therefore wrapped in Guard()
// (or connected with GuardedConnect), which shows the error box before the
// exception leaves the handler.

// Shows the error box for the exception being handled (call it inside a
// catch block): the archive's own message, what() of any other exception,
// a fixed text for anything else.
void ReportCurrentException();

// A handler that never lets an exception out: Guard([&] { ... }) in place of
// the lambda given to connect().
template <class Handler>
auto Guard(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) mutable {
        try {
            // Like connect(), the handler may take fewer arguments than the
            // signal gives (clicked(bool) to a handler of none).
            if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            ReportCurrentException();
        }
    };
}

// connect() with the handler wrapped in Guard: the handler may be a member
// function of the receiver or any callable, taking the signal's arguments or
// none. Every window connects its handlers this way.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection GuardedConnect(const Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        return QObject::connect(sender, signal, receiver, Guard([receiver, handler](auto &&...args) {
            if constexpr (std::is_invocable_v<Handler, Receiver *, decltype(args)...>)
                std::invoke(handler, receiver, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler, receiver);
        }));
    } else {
        return QObject::connect(sender, signal, receiver, Guard(std::move(handler)));
    }
}
