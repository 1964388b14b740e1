/*
 * Writes and reads texts made of records, each a name followed by numbers. On the way out the name
 * is escaped and the numbers are formatted; on the way in the text is split and unescaped first,
 * then cut into name and values, and NumberReader parses the values. Numbers go through to_chars
 * and from_chars, so the locale cannot change the decimal point.
 */
#include "host/store/QXPRecordText.h"

#include <charconv>
#include <cmath>

namespace qxp_record_text {

void appendName(std::string& out, const std::string& name)
{
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ';' || name[i] == '\\') {
            out.append(name, start, i - start);
            out += '\\';
            // The next run starts at the special character itself, so it lands right behind the
            // backslash.
            start = i;
        }
    }
    out.append(name, start, std::string::npos);
}

std::vector<std::string> splitRecords(const std::string& text)
{
    std::vector<std::string> records;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ';' || text[i + 1] == '\\')) {
            current += text[++i];
        } else if (c == ';') {
            if (!current.empty()) {
                records.push_back(std::move(current));
            }
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        records.push_back(std::move(current));
    }
    return records;
}

bool splitNameAndValues(const std::string& record, std::string* name, std::string* values)
{
    // For "a:b:1" this gives the name "a:b" and the values "1".
    size_t colon = record.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    name->assign(record, 0, colon);
    values->assign(record, colon + 1, std::string::npos);
    return true;
}

void appendNumber(std::string& out, float value)
{
    char buffer[32];
    // 32 bytes hold eight digits with sign, point and exponent, so the result needs no error
    // check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
    out.append(buffer, result.ptr);
}

void appendNumber(std::string& out, int value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

namespace {

std::from_chars_result parseNumber(const char* p, const char* end, float& value)
{
    // A stream reads no "inf" or "nan" words.
    if (p < end && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N')) {
        return {p, std::errc::invalid_argument};
    }
    std::from_chars_result result = std::from_chars(p, end, value, std::chars_format::general);
    // Catches "-inf", whose minus sign passes the first-letter test above.
    if (result.ec == std::errc() && !std::isfinite(value)) {
        result.ec = std::errc::result_out_of_range;
    }
    return result;
}

std::from_chars_result parseNumber(const char* p, const char* end, int& value)
{
    return std::from_chars(p, end, value);
}

}  // namespace

template <typename T>
NumberReader& NumberReader::read(T& value)
{
    if (!m_ok) {
        return *this;
    }
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) {
        ++m_p;
    }
    const char* p = m_p;
    if (p < m_end && *p == '+') {
        ++p;  // from_chars takes no plus sign
    }
    // Parsing into a local keeps the caller's value untouched on failure.
    T parsed{};
    std::from_chars_result result = parseNumber(p, m_end, parsed);
    if (result.ec != std::errc()) {
        m_ok = false;
        return *this;
    }
    value = parsed;
    // Reading "2.5" as an int takes 2 and leaves ".5" for the next read.
    m_p = result.ptr;
    return *this;
}

NumberReader& NumberReader::operator>>(float& value)
{
    return read(value);
}

NumberReader& NumberReader::operator>>(int& value)
{
    return read(value);
}

}  // namespace qxp_record_text
