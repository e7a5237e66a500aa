// Closures: owned callbacks that bind an object and one of its member
// functions. A closure owns its dispatcher exclusively; copying clones it.
// Aliases give the engine's names for each arity (Closure_1, Closure_1R,
// Closure_2, Closure_3). User-interface thread only.
#pragma once

#include <new>
#include <utility>

namespace JX {

// The type-erased base: a Closure holds only a pointer to this, so one Closure type carries any
// bound object type with the same signature.
template <typename R, typename... Args>
class ClosureDispatcher {
public:
    virtual ~ClosureDispatcher() = default;
    virtual R invoke(Args... args) = 0;
    // A new dispatcher bound the same way; null when allocation failed.
    virtual ClosureDispatcher* clone() const = 0;
};

// Keeps the object pointer without owning it; invoking after the object is destroyed is undefined,
// so the object must outlive every closure bound to it.
template <typename T, typename R, typename... Args>
class ClosureDispMethod final : public ClosureDispatcher<R, Args...> {
public:
    using Method = R (T::*)(Args...);

    ClosureDispMethod(T* object, Method method) : object_(object), method_(method) {}
    // Arguments are forwarded as Args declares them, so reference parameters reach the method
    // without copies.
    R invoke(Args... args) override { return (object_->*method_)(std::forward<Args>(args)...); }
    ClosureDispatcher<R, Args...>* clone() const override
    {
        // The allocation is nothrow, so a failed clone gives null rather than throwing, and the
        // Closure being copied into ends up unbound.
        return new (std::nothrow) ClosureDispMethod(object_, method_);
    }

private:
    T* object_;
    Method method_;
};

template <typename R, typename... Args>
class Closure {
public:
    using Dispatcher = ClosureDispatcher<R, Args...>;

    Closure() = default;
    // A failed allocation leaves the closure unbound rather than throwing, so isBound can be false
    // even right after construction.
    template <typename T>
    Closure(T* object, R (T::*method)(Args...))
        : dispatcher_(new (std::nothrow) ClosureDispMethod<T, R, Args...>(object, method))
    {
    }
    Closure(const Closure& other) : dispatcher_(other.dispatcher_ ? other.dispatcher_->clone() : nullptr) {}
    // The source is left unbound, so its destructor deletes nothing.
    Closure(Closure&& other) noexcept : dispatcher_(std::exchange(other.dispatcher_, nullptr)) {}
    ~Closure() { reset(); }

    Closure& operator=(const Closure& other)
    {
        // Without this check, reset would delete the very dispatcher that is about to be cloned.
        if (this != &other) {
            reset();
            dispatcher_ = other.dispatcher_ ? other.dispatcher_->clone() : nullptr;
        }
        return *this;
    }
    Closure& operator=(Closure&& other) noexcept
    {
        if (this != &other) {
            reset();
            dispatcher_ = std::exchange(other.dispatcher_, nullptr);
        }
        return *this;
    }

    void reset()
    {
        // Deleting through the base is valid because ClosureDispatcher has a virtual destructor.
        delete dispatcher_;
        dispatcher_ = nullptr;
    }
    bool isBound() const { return dispatcher_ != nullptr; }
    // Callers test isBound first; an unbound closure must not be invoked.
    R invoke(Args... args) const { return dispatcher_->invoke(std::forward<Args>(args)...); }

private:
    Dispatcher* dispatcher_ = nullptr;
};

template <typename A1>
using ClosureDispatcher_1 = ClosureDispatcher<void, A1>;
template <typename A1, typename A2>
using ClosureDispatcher_2 = ClosureDispatcher<void, A1, A2>;
template <typename A1, typename A2, typename A3>
using ClosureDispatcher_3 = ClosureDispatcher<void, A1, A2, A3>;
// These names put the return type last (Closure_1R<A1, R>), the opposite of the template's order
// Closure<R, A1>.
template <typename A1, typename R>
using ClosureDispatcher_1R = ClosureDispatcher<R, A1>;

template <typename T, typename A1>
using ClosureDispMethod_1 = ClosureDispMethod<T, void, A1>;
template <typename T, typename A1, typename A2>
using ClosureDispMethod_2 = ClosureDispMethod<T, void, A1, A2>;
template <typename T, typename A1, typename A2, typename A3>
using ClosureDispMethod_3 = ClosureDispMethod<T, void, A1, A2, A3>;
template <typename T, typename A1, typename R>
using ClosureDispMethod_1R = ClosureDispMethod<T, R, A1>;

template <typename A1>
using Closure_1 = Closure<void, A1>;
template <typename A1, typename A2>
using Closure_2 = Closure<void, A1, A2>;
template <typename A1, typename A2, typename A3>
using Closure_3 = Closure<void, A1, A2, A3>;
template <typename A1, typename R>
using Closure_1R = Closure<R, A1>;

} // namespace JX
