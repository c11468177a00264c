// The controls of a window by the object names its Qt Designer file gives
// them: the window tests reach a control only this way.
#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace steam::test {

// A control of a form by its object name, as the form's designer names it;
// a test that asks for a control the form does not have fails.
template <class W>
W* Named(const QObject& form, const char* name)
{
    W* w = form.findChild<W*>(QString::fromLatin1(name));
    if (w == nullptr)
        throw std::runtime_error(std::string("no control named ") + name + " on " + form.objectName().toStdString());
    return w;
}

} // namespace steam::test
