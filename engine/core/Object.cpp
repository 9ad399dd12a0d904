#include "engine/core/Object.h"

namespace qv {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++), _alive(new detail::AliveBlock{this, 1}) {}

Object::~Object() {
    _alive->object = nullptr;
    if (--_alive->handles == 0) delete _alive;
}
}  // namespace qv
