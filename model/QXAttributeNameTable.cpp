/*
 * Keeps one name index per model class, so that a key finds its attribute indices without
 * comparing every name. A lookup by model picks the class's table, checks it against the model's
 * present attribute list and rebuilds it on a mismatch. All tables sit in one function-local map
 * shared by every call.
 */
#include "model/QXAttributeNameTable.h"

#include <memory>
#include "model/QXModel.h"

namespace {
std::unordered_map<std::string, std::unique_ptr<QXAttributeNameTable>>& tables()
{
    static std::unordered_map<std::string, std::unique_ptr<QXAttributeNameTable>> byClass;
    return byClass;
}
}

size_t QXAttributeNameTable::attributeCountOf(const std::string& className)
{
    // Uses find because operator[] would insert a null table for a class not read yet.
    auto it = tables().find(className);
    return it == tables().end() ? 0 : it->second->m_names.size();
}

const QXAttributeNameTable& QXAttributeNameTable::of(const QXModel* model)
{
    static QXAttributeNameTable* last = nullptr;
    QXAttributeNameTable* table = last;
    if (!table || table->m_className != model->classNameRef()) {
        std::unique_ptr<QXAttributeNameTable>& slot = tables()[model->classNameRef()];
        if (!slot) {
            slot.reset(new QXAttributeNameTable());
        }
        table = slot.get();
        // The map holds pointers, so a rehash does not move the table this remembers.
        last = table;
    }
    if (!table->matches(model)) {
        table->build(model);
    }
    return *table;
}

bool QXAttributeNameTable::matches(const QXModel* model) const
{
    const int count = model->attributeCount();
    if (m_className != model->classNameRef() || static_cast<size_t>(count) != m_names.size()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (model->attributeAt(i)->nameRef() != m_names[static_cast<size_t>(i)]) {
            return false;
        }
    }
    return true;
}

void QXAttributeNameTable::build(const QXModel* model)
{
    m_className = model->classNameRef();
    // The keys are views into m_names, so they go before the strings do.
    m_first.clear();
    m_names.clear();
    const int count = model->attributeCount();
    m_names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_names.push_back(model->attributeAt(i)->nameRef());
    }
    m_next.assign(static_cast<size_t>(count), -1);
    // Last to first, so that each chain runs in index order.
    for (int i = count - 1; i >= 0; --i) {
        // For names A, B, A, index 2 enters first; index 0 then links to it, giving first 0, next
        // 2, then -1.
        auto inserted = m_first.emplace(std::string_view(m_names[static_cast<size_t>(i)]), i);
        if (!inserted.second) {
            m_next[static_cast<size_t>(i)] = inserted.first->second;
            inserted.first->second = i;
        }
    }
}
