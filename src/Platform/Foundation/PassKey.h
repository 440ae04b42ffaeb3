#pragma once

// A constructor argument that only T can make. A class whose objects must be
// made through its factory (initWithFrame and its kin, which finish the set-up
// that needs the object's shared pointer: observers, gesture targets,
// delegates) takes one first in its public constructor, and its factory calls
// std::make_shared<T>(PassKey<T>(), ...). Anywhere else std::make_shared<T>(...)
// does not compile: the key's constructor is private to T. A class that has
// subclasses gives them a protected constructor without the key; their own
// factories finish the set-up of both.
template <class T>
class PassKey {
    friend T;
    PassKey() {}
};
