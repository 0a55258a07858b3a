#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>

// The child of parent with this object name and type; a name that the forms do not have ends the test
// program at once, since every check after it would read a null pointer.
template <class T> T* Find(QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no child %s", name);
    return child;
}
