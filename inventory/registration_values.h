#pragma once
// The string values of one registration, held in one block of memory: a
// machine may register a hundred thousand programs, and each value as a
// string object of its own would cost several times its text. Values come in
// byte order of their names (case-sensitive, "DisplayIcon" before
// "DisplayName", upper case before lower case).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegistrationValues {
public:
    // The longest text a value of a scanned registration keeps; the rest of
    // a longer one is cut off (and read again from the registry where it is
    // shown).
    static constexpr std::size_t kLongestHeldText = 64 * 1024;

    struct Value {
        std::string_view name;
        std::string_view text;
        bool expandable = false;  // stored as REG_EXPAND_SZ
        bool cut = false;         // longer in the registry than `text`
    };

    // Sets the value, replacing one of the same name. `cut`: the registry
    // holds more of it than `text`.
    void Set(std::string_view name, std::string_view text, bool expandable = false,
             bool cut = false);
    // Gives back memory kept for values still to come.
    void Compact();

    std::optional<std::string_view> Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name).has_value(); }
    bool IsExpandable(std::string_view name) const;
    // True when some value was cut.
    bool AnyCut() const;

    std::size_t Count() const { return slots_.size(); }
    // Same names, texts and kinds, in the same order.
    bool operator==(const RegistrationValues& other) const;
    Value At(std::size_t index) const;

    class Iterator {
    public:
        Iterator(const RegistrationValues& values, std::size_t index)
            : values_(&values), index_(index) {}
        Value operator*() const { return values_->At(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        const RegistrationValues* values_;
        std::size_t index_;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, slots_.size()); }

private:
    // Where one value's name and text lie in the block (the text right
    // after the name).
    struct Slot {
        std::uint32_t offset;
        std::uint32_t textLength;
        std::uint16_t nameLength;
        std::uint8_t expandable;
        std::uint8_t cut;
    };

    std::string_view NameOf(const Slot& slot) const;
    // The first slot whose name is not below `name`.
    std::vector<Slot>::const_iterator LowerBound(std::string_view name) const;

    std::string block_;
    std::vector<Slot> slots_;
};
