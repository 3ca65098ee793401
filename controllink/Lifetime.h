// The life of an object, for code that hands control to outside code (a
// listener, a sent message, a host's event handler) which may destroy that
// very object: such code takes a watch first and touches the object again
// only while the watch has not expired.
#pragma once

#include <memory>

class Lifetime {
public:
    using Watch = std::weak_ptr<const char>;

    Lifetime() = default;
    // A copy belongs to another object and lives its own life.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watch Watched() const { return life_; }

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};
