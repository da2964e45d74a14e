#pragma once

#include "platform/widgets/shell/Guard.h"

#include <QObject>

#include <type_traits>

// The one way a window, the main program's or the board's, binds what the
// user does to its handlers: a control's signal runs a handler of the form
// through the failure guard. A toolbar button and its menu item are bound
// one by one to the same handler.
//   bindCommand(ui.SBNovo, &QAbstractButton::clicked, this, &TFormTipolux::SBNovoClick);
template <class Sender, class Signal, class Form, class Owner>
void bindCommand(Sender* sender, Signal signal, Form* form, void (Owner::*handler)())
{
    static_assert(std::is_base_of_v<Owner, Form>, "the handler is one of the form's own");
    QObject::connect(sender, signal, form, guarded(form, [form, handler] { (form->*handler)(); }));
}
