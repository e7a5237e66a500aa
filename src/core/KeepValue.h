// KeepValue<T>: saves a variable on construction and writes the saved value
// back when the scope ends, whatever path leaves it. Stack object only.
#pragma once

namespace JX {

template <typename T>
class KeepValue {
public:
    explicit KeepValue(T& variable) : variable_(variable), saved_(variable) {}
    KeepValue(const KeepValue&) = delete;
    KeepValue& operator=(const KeepValue&) = delete;
    ~KeepValue() { variable_ = saved_; }

private:
    T& variable_;
    T saved_;
};

} // namespace JX
