// Typed extended properties attached to a figure: name, group code and value.
#pragma once

#include "platform/engine/enginetypes.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace engine {

class Figure;

// Group codes and the kind of value each keeps. The code never changes after creation;
// writing a value of another kind converts it to the code's kind.
namespace GroupCode {
constexpr int Text = 1000;  // QString
constexpr int Point = 1010; // Point3
constexpr int Real = 1040;  // double
constexpr int Int16 = 1070; // qint16
constexpr int Int32 = 1071; // qint32
bool isValid(int code);
} // namespace GroupCode

class XProperty
{
public:
    XProperty() = default; // made by the factory (kind 1): text code, empty name
    XProperty(const QString &name, int groupCode, const QVariant &value);

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    int groupCode() const { return m_code; }
    // Only before the property is attached; false for an unknown code.
    bool setGroupCode(int code);

    // The value in the kind of the group code (QString, double, int, Point3).
    const QVariant &value() const { return m_value; }
    // Converts to the group code's kind ("2" -> 2 for 1071, 3 -> "3" for 1000).
    // False (value unchanged) when the text is no number for a numeric code.
    bool setValue(const QVariant &value);

    QString valueText() const;
    double valueReal() const;
    int valueInt() const;
    Point3 valuePoint() const;

    Figure *owner() const { return m_owner; }

    // From the figures' pools: a plan's symbols carry several properties each.
    static void *operator new(std::size_t size);
    static void operator delete(void *p, std::size_t size);

private:
    friend class XPropertyList;
    friend class Figure;
    friend struct FigureCodec;
    void touched();
    QString m_name;
    int m_code = GroupCode::Text;
    QVariant m_value = QString();
    Figure *m_owner = nullptr;
};

// The extended properties of one figure, in the order they were added. Names are found
// ignoring case.
class XPropertyList
{
public:
    explicit XPropertyList(Figure *owner) : m_owner(owner) {}
    XPropertyList(const XPropertyList &) = delete;
    XPropertyList &operator=(const XPropertyList &) = delete;

    int count() const { return int(m_items.size()); }
    XProperty *item(int i) const; // nullptr out of range
    XProperty *FindName(const QString &name) const;
    int indexOf(const QString &name) const; // -1 when absent

    // Attaches a property (made by the factory or new); returns it.
    XProperty *Add(std::unique_ptr<XProperty> property);
    XProperty *Add(const QString &name, int groupCode, const QVariant &value);
    bool Remove(const QString &name);
    bool RemoveAt(int i);
    void RemoveAll();
    bool Rename(const QString &oldName, const QString &newName);

    // Copies every property of another list (used by figure copies).
    void copyFrom(const XPropertyList &other);

private:
    friend class Figure;
    friend struct FigureCodec;
    void touched();
    Figure *m_owner;
    std::vector<std::unique_ptr<XProperty>> m_items;
};

} // namespace engine
