// The assignment language of layout variables (Layout::ApplyVariable).
#include "core/Random.h"
#include "layout/Layout.h"
#include "layout/LayoutNumbers.h"

namespace JX {

namespace {

// The "?" functions, by the letters after the "?".
enum class Function {
    Unknown,
    Indirect, // ?=
    Approach, // ?_
    Step, // ?a
    Clamp, // ?c
    Length, // ?gl
    Integer, // ?i
    Cut, // ?l
    Random, // ?r
    LimitX, // ?sx
    LimitY, // ?sy
    Fraction, // ?t
    Pointer, // ?x ?y
    Delta, // ?xd ?yd
    Local, // ?xl ?yl
    Follow, // ?xr ?yr
};

// Axis 0 selects x and 1 selects y, and letters marks where the operand starts in the text.
struct ParsedFunction {
    Function function = Function::Unknown;
    int axis = 0;
    // Number of letters after the "?".
    int letters = 1;
};

// Unrecognised letters yield Unknown, which skips resolving the operand and leaves the value
// unchanged.
ParsedFunction parseFunction(const char* letters)
{
    switch (letters[0]) {
    case '=':
        return {Function::Indirect};
    case '_':
        return {Function::Approach};
    case 'a':
        return {Function::Step};
    case 'c':
        return {Function::Clamp};
    case 'g':
        return letters[1] == 'l' ? ParsedFunction {Function::Length, 0, 2} : ParsedFunction {};
    case 'i':
        return {Function::Integer};
    case 'l':
        return {Function::Cut};
    case 'r':
        return {Function::Random};
    case 's':
        if (letters[1] == 'x')
            return {Function::LimitX, 0, 2};
        if (letters[1] == 'y')
            return {Function::LimitY, 1, 2};
        return {};
    case 't':
        return {Function::Fraction};
    case 'x':
    case 'y': {
        const int axis = letters[0] == 'x' ? 0 : 1;
        switch (letters[1]) {
        case 'd':
            return {Function::Delta, axis, 2};
        case 'l':
            return {Function::Local, axis, 2};
        case 'r':
            return {Function::Follow, axis, 2};
        default:
            // A second letter other than d, l or r belongs to the operand, so "?x5" reads the x
            // pointer with operand "5".
            return {Function::Pointer, axis, 1};
        }
    }
    default:
        return {};
    }
}

void formatFloat(TString& v, float x)
{
    LayoutFormatFloat(v, x);
}

// Keeps v inside [low, high]: written as the limit when outside, unchanged when inside.
// Clamps the value into [low, high]; a value inside is left as written unless every result
// is to be in "%f" form.
void limitTo(TString& v, float low, float high, bool alwaysFormat)
{
    const float f = LayoutTextToFloat(v);
    if (f <= low)
        formatFloat(v, low);
    else if (f > high)
        formatFloat(v, high);
    else if (alwaysFormat)
        formatFloat(v, f);
}

void applyFunction(Layout& layout, const ParsedFunction& parsed, const TString& y, TString& v)
{
    const Layout_AnimationItem* owner = layout.pointerOwner;
    const int axis = parsed.axis;
    switch (parsed.function) {
    case Function::Indirect:
        v = y;
        return;
    case Function::Approach: {
        const float f = LayoutTextToFloat(v);
        // The value moves toward y by step times 7 of the gap: with v 0, y 10 and step 0.05 it
        // becomes 3.5. The fraction is not capped at 1.
        formatFloat(v, f + (LayoutTextToFloat(y) - f) * (layout.step * 7.0f));
        return;
    }
    case Function::Step:
        formatFloat(v, layout.step);
        return;
    case Function::Clamp:
        limitTo(v, 0.0f, 1.0f, false);
        return;
    case Function::Length:
        // The length is that of the operand, not of the current value.
        LayoutFormatInt(v, static_cast<long long>(y.length()));
        return;
    case Function::Integer:
        LayoutFormatInt(v, LayoutTextToInt(v));
        return;
    case Function::Cut: {
        const int n = LayoutTextToInt(y);
        // A count of zero or less empties the text, so "?l3" turns "abcdef" into "abc".
        const size_t keep = n < 1 ? 0 : static_cast<size_t>(n);
        if (v.length() > keep)
            v.truncateAt(keep);
        return;
    }
    case Function::Random: {
        const uint32_t modulus = static_cast<uint32_t>(LayoutTextToInt(y));
        // A zero or non-numeric modulus leaves the value alone; "?r6" gives an integer from 0 to
        // 5.
        if (modulus != 0)
            LayoutFormatInt(v, random_u32() % modulus);
        return;
    }
    case Function::LimitX:
        limitTo(v, layout.viewport[0], layout.viewport[2], true);
        return;
    case Function::LimitY:
        limitTo(v, layout.viewport[1], layout.viewport[3], true);
        return;
    case Function::Fraction:
        formatFloat(v, layout.interpolationFraction);
        return;
    case Function::Pointer:
        if (owner)
            formatFloat(v, owner->pointerPosition[axis]);
        return;
    case Function::Delta:
        if (owner)
            formatFloat(v, owner->pointerDelta[axis]);
        return;
    case Function::Local:
        // The pointer position is made relative to the item's world position on that axis.
        if (owner)
            formatFloat(v, owner->pointerPosition[axis] - owner->current.world[axis]);
        return;
    case Function::Follow:
        if (owner)
            formatFloat(v, owner->pointerPosition[axis] + owner->dragOffset[axis]);
        return;
    case Function::Unknown:
        return;
    }
}

// The operators that take the resolved rest of the text as their operand x.
void applyOperator(char op, const TString& x, TString& v)
{
    // Both sides are parsed as numbers up front, even for operators that use only one of them.
    const float fv = LayoutTextToFloat(v);
    const float fx = LayoutTextToFloat(x);
    switch (op) {
    case '!':
        // The result depends only on x: 1 when it is zero, 0 otherwise.
        LayoutFormatInt(v, LayoutTextToInt(x) == 0 ? 1 : 0);
        return;
    case '%': {
        const long long divisor = LayoutTextToInt(x);
        // A zero divisor leaves the value unchanged.
        if (divisor != 0)
            LayoutFormatInt(v, LayoutTextToInt(v) % divisor);
        return;
    }
    case '*':
        formatFloat(v, fv * fx);
        return;
    case '+':
        formatFloat(v, fv + fx);
        return;
    case '-':
        formatFloat(v, fv - fx);
        return;
    case '.':
        v.append(x);
        return;
    case '/':
        formatFloat(v, fv / fx);
        return;
    case ':':
        // The quotient is truncated, so "7" divided with ":" by "2" gives 3; a zero divisor leaves
        // the value unchanged.
        if (fx != 0.0f)
            LayoutFormatInt(v, LayoutTruncateToInt(fv / fx));
        return;
    case '<':
        // The operand acts as an upper bound for "<" and as a lower bound for ">".
        if (fv > fx)
            formatFloat(v, fx);
        return;
    case '=':
        v = x;
        return;
    case '>':
        if (fv < fx)
            formatFloat(v, fx);
        return;
    case '~':
        formatFloat(v, 1.0f - fx);
        return;
    default:
        // Text with no operator sign is assigned whole.
        v = x;
        return;
    }
}

bool isOperator(char c)
{
    switch (c) {
    case '!':
    case '%':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case ':':
    case '<':
    case '=':
    case '>':
    case '~':
        return true;
    default:
        return false;
    }
}

} // namespace

void Layout::ApplyVariable(uint32_t hash, const char* text, bool alsoDefault, Layout_Variable* assignment)
{
    if (!text)
        text = "";
    // For a command record, the record's name hash is the command, and the text names the object
    // it is sent to.
    if (assignment && assignment->command) {
        SendCommand(assignment->name, text);
        return;
    }
    // Operands are resolved into copies before the target is looked up: resolving
    // may create variables, which moves the table's slots.
    const char op = text[0];
    TString operand;
    ParsedFunction parsed;
    if (op == '?') {
        parsed = parseFunction(text + 1);
        if (parsed.function != Function::Unknown)
            ResolveInto(text + 1 + parsed.letters, operand);
        if (parsed.function == Function::Indirect)
            operand = GetVariable(nameHash(operand.c_str()));
    } else {
        ResolveInto(isOperator(op) ? text + 1 : text, operand);
    }

    Layout_Variable* target = AssignmentTarget(hash, assignment);
    if (!target)
        return;
    if (op == '?')
        applyFunction(*this, parsed, operand, target->value);
    else
        applyOperator(isOperator(op) ? op : 0, operand, target->value);
    // Setting the default as well makes the new value survive Restart, which resets values to
    // their defaults.
    if (alsoDefault)
        target->defaultValue = target->value;
}

} // namespace JX
