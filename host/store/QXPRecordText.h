#pragma once
// Pieces shared by the score, checkpoint and lock-state texts of the player store: records
// separated by ";", each "<name>:<values>".
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace qxp_record_text {

// Appends a name with ";" written as "\;" and "\" as "\\", so names from the data cannot split
// a record.
void appendName(std::string& out, const std::string& name);

// Splits a text at every ";" that is not escaped, undoing the two escapes; a backslash before
// any other character stays as it is. Empty records are dropped.
std::vector<std::string> splitRecords(const std::string& text);

// Splits a record at its last ":" (values never hold one; names may). False without a ":".
bool splitNameAndValues(const std::string& record, std::string* name, std::string* values);

// Numbers as a C++ text stream of precision 8 writes them.
void appendNumber(std::string& out, float value);
void appendNumber(std::string& out, int value);

// Reads blank-separated numbers the way a text stream does: each read skips blanks and takes
// the longest number there. The first read that fails stops the reader; it and every later
// read leave their target as it was.
class NumberReader {
public:
    explicit NumberReader(const std::string& text) : m_p(text.c_str()), m_end(m_p + text.size()) {}
    NumberReader& operator>>(float& value);
    NumberReader& operator>>(int& value);
    bool ok() const { return m_ok; }

private:
    template <typename T>
    NumberReader& read(T& value);
    const char* m_p;
    const char* m_end;
    bool m_ok = true;
};

// One record's text kept with the values it was made from. A save writes every record and
// few change between saves, while formatting the numbers is most of the cost of the text.
template <size_t N>
class CachedText {
public:
    using Values = std::array<uint32_t, N>;
    // Appends the text for `values`, remaking it with make(std::string&) when they changed.
    template <typename Make>
    void append(std::string& out, const Values& values, Make make)
    {
        if (!m_made || values != m_values) {
            m_text.clear();
            make(m_text);
            m_values = values;
            m_made = true;
        }
        out += m_text;
    }

private:
    Values m_values{};
    std::string m_text;
    bool m_made = false;
};

// The bit pattern of a number, so that a cache tells apart every value it could print.
inline uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline uint32_t bitsOf(int value)
{
    return static_cast<uint32_t>(value);
}

}  // namespace qxp_record_text

// A hash table that also keeps its keys in insertion order. Entries live in nodes, so
// references to values stay valid until the table is cleared.
template <typename V>
class QXPInsertionOrderedTable {
public:
    using Entry = std::pair<const std::string, V>;
    // The entry of the key, inserted with `initial` when absent.
    V& findOrInsert(const std::string& key, const V& initial = V())
    {
        auto result = m_map.try_emplace(key, initial);
        if (result.second) {
            m_order.push_back(&*result.first);
        }
        return result.first->second;
    }
    void clear()
    {
        m_order.clear();
        m_map.clear();
    }
    size_t size() const { return m_order.size(); }
    // Entries in insertion order; valid until the table is cleared.
    const std::vector<Entry*>& order() const { return m_order; }
    const V& at(const std::string& key) const { return m_map.at(key); }

private:
    std::unordered_map<std::string, V> m_map{8};
    std::vector<Entry*> m_order;
};
