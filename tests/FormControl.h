// Controls of a form found as the tests of the windows find them: by the
// name the form's Designer file gives them.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace steam::test {

// The control (a widget or an action) of `form` named `name`, of the kind
// asked; a name the form does not have fails the test.
template <class Kind>
Kind* Control(const QWidget& form, const char* name)
{
    for (QObject* o : form.findChildren<QObject*>(QString::fromLatin1(name)))
        if (auto* c = dynamic_cast<Kind*>(o))
            return c;
    throw std::runtime_error(std::string("no control ") + name + " on " + form.windowTitle().toStdString());
}

} // namespace steam::test
