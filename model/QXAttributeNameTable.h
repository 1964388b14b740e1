#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QXModel;

// The attribute names of a model class, for reading entries: a key goes to the indices of every
// attribute of that name (a group heading may share its name with the attribute after it)
// without building a string. One table per class, reused while a model's attribute list
// matches it; a model whose list differs (renamed or per-node attributes) rebuilds it.
class QXAttributeNameTable {
public:
    // Valid until the next call for a model of the same class.
    static const QXAttributeNameTable& of(const QXModel* model);
    // How many attributes the last model of the class read had; 0 for a class not read yet.
    // Constructors reserve the attribute array with it.
    static size_t attributeCountOf(const std::string& className);

    // The first attribute index of that name, or -1; further ones through nextOf until -1.
    int first(const char* key, size_t length) const
    {
        auto it = m_first.find(std::string_view(key, length));
        return it == m_first.end() ? -1 : it->second;
    }
    int nextOf(int index) const { return m_next[static_cast<size_t>(index)]; }

private:
    bool matches(const QXModel* model) const;
    void build(const QXModel* model);

    std::string m_className;
    std::vector<std::string> m_names;
    std::vector<int> m_next;
    std::unordered_map<std::string_view, int> m_first; // views into m_names
};
