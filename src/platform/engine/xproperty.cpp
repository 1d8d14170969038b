// Extended properties: typed values that keep their group code.
#include "platform/engine/xproperty.h"

#include "platform/engine/figure.h"

#include <QLocale>

namespace engine {

// Allocation goes through Figure's operator new, and delete mirrors it with the sized form.
void *XProperty::operator new(std::size_t size)
{
    return Figure::operator new(size);
}

void XProperty::operator delete(void *p, std::size_t size)
{
    Figure::operator delete(p, size);
}

namespace GroupCode {
bool isValid(int code)
{
    // Only these five codes count as valid. The constructor ignores any other code and
    // setGroupCode refuses it.
    return code == Text || code == Point || code == Real || code == Int16 || code == Int32;
}
} // namespace GroupCode

namespace {

QVariant defaultValue(int code)
{
    // Text and any unlisted code default to an empty string.
    switch (code) {
    case GroupCode::Point:
        return QVariant::fromValue(Point3{});
    case GroupCode::Real:
        return 0.0;
    case GroupCode::Int16:
    case GroupCode::Int32:
        return 0;
    default:
        return QString();
    }
}

std::optional<double> toNumber(const QVariant &v)
{
    // Text is parsed with the C locale after trimming, so "1.5" reads the same under any user
    // locale. Unparseable text gives nullopt.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (!ok)
            return std::nullopt;
        return d;
    }
    // A Point3 reads as its x component.
    if (v.canConvert<Point3>() && v.typeId() == qMetaTypeId<Point3>())
        return v.value<Point3>().x;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QString numberText(double d)
{
    // Seventeen significant digits in 'g' format let a double read back unchanged.
    return QLocale::c().toString(d, 'g', 17);
}

// Converts `v` to the kind of `code`; nullopt when it does not convert.
std::optional<QVariant> convert(int code, const QVariant &v)
{
    switch (code) {
    case GroupCode::Text:
        // Doubles and points get C-locale text, with points written as "x,y,z". Every other type
        // uses QVariant::toString.
        if (v.typeId() == QMetaType::Double)
            return QVariant(numberText(v.toDouble()));
        if (v.typeId() == qMetaTypeId<Point3>()) {
            const Point3 p = v.value<Point3>();
            return QVariant(numberText(p.x) + ',' + numberText(p.y) + ',' + numberText(p.z));
        }
        return QVariant(v.toString());
    case GroupCode::Real: {
        const auto d = toNumber(v);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case GroupCode::Int16:
    case GroupCode::Int32: {
        const auto d = toNumber(v);
        // The value is rounded, then clamped to the type's range. As Int16, 40000.4 becomes 32767
        // and -2.5 becomes -3, since std::round rounds halves away from zero. NaN and infinity are
        // refused.
        if (!d || !std::isfinite(*d))
            return std::nullopt;
        const double lo = code == GroupCode::Int16 ? -32768.0 : -2147483648.0;
        const double hi = code == GroupCode::Int16 ? 32767.0 : 2147483647.0;
        return QVariant(int(std::clamp(std::round(*d), lo, hi)));
    }
    case GroupCode::Point:
        if (v.typeId() == qMetaTypeId<Point3>())
            return v;
        if (v.typeId() == QMetaType::QPointF) {
            const QPointF p = v.toPointF();
            return QVariant::fromValue(Point3{p.x(), p.y(), 0});
        }
        // The text "1,2" gives (1,2,0), because missing parts stay zero. More than three parts, or
        // any part that does not parse, is refused.
        if (v.typeId() == QMetaType::QString) {
            const QStringList parts = v.toString().split(',');
            Point3 p;
            double *dest[3] = {&p.x, &p.y, &p.z};
            if (parts.size() > 3)
                return std::nullopt;
            for (int i = 0; i < parts.size(); ++i) {
                bool ok = false;
                *dest[i] = QLocale::c().toDouble(parts[i].trimmed(), &ok);
                if (!ok)
                    return std::nullopt;
            }
            return QVariant::fromValue(p);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

XProperty::XProperty(const QString &name, int groupCode, const QVariant &value) : m_name(name)
{
    // An invalid code keeps the member's initial code. The value starts at that kind's default, so
    // a value that does not convert leaves the default in place.
    if (GroupCode::isValid(groupCode))
        m_code = groupCode;
    m_value = defaultValue(m_code);
    setValue(value);
}

void XProperty::touched()
{
    // Only a property inside an owned list notifies its owner. A loose property just changes.
    if (m_owner)
        m_owner->changed();
}

void XProperty::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    touched();
}

bool XProperty::setGroupCode(int code)
{
    // The kind can change only while the property has no owner. The current value is converted, or
    // reset to the default when it cannot be; for example, Real 2.7 becomes Int16 3.
    if (m_owner || !GroupCode::isValid(code))
        return false;
    if (code != m_code) {
        m_code = code;
        const auto v = convert(code, m_value);
        m_value = v ? *v : defaultValue(code);
    }
    return true;
}

bool XProperty::setValue(const QVariant &value)
{
    const auto v = convert(m_code, value);
    if (!v)
        return false;
    // An equal value of the same type returns true without notifying the owner.
    if (*v == m_value && v->typeId() == m_value.typeId())
        return true;
    m_value = *v;
    touched();
    return true;
}

QString XProperty::valueText() const
{
    // The readers use the same conversions. A value that does not convert reads as empty text, 0,
    // or the zero point.
    return convert(GroupCode::Text, m_value).value_or(QVariant()).toString();
}

double XProperty::valueReal() const
{
    return toNumber(m_value).value_or(0.0);
}

int XProperty::valueInt() const
{
    // Integer reads are rounded and clamped to the Int32 range.
    return convert(GroupCode::Int32, m_value).value_or(QVariant(0)).toInt();
}

Point3 XProperty::valuePoint() const
{
    const auto v = convert(GroupCode::Point, m_value);
    return v ? v->value<Point3>() : Point3{};
}

XProperty *XPropertyList::item(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return m_items[size_t(i)].get();
}

// Names compare case-insensitively. Add does not check for duplicates, so the first match wins.
int XPropertyList::indexOf(const QString &name) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items[size_t(i)]->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

XProperty *XPropertyList::FindName(const QString &name) const
{
    return item(indexOf(name));
}

// Add takes ownership, gives the property this list's owner and refuses null.
XProperty *XPropertyList::Add(std::unique_ptr<XProperty> property)
{
    if (!property)
        return nullptr;
    property->m_owner = m_owner;
    m_items.push_back(std::move(property));
    touched();
    return m_items.back().get();
}

XProperty *XPropertyList::Add(const QString &name, int groupCode, const QVariant &value)
{
    return Add(std::make_unique<XProperty>(name, groupCode, value));
}

bool XPropertyList::Remove(const QString &name)
{
    return RemoveAt(indexOf(name));
}

bool XPropertyList::RemoveAt(int i)
{
    if (i < 0 || i >= count())
        return false;
    // Erasing destroys the property, so pointers from item or FindName to it no longer hold.
    m_items.erase(m_items.begin() + i);
    touched();
    return true;
}

void XPropertyList::RemoveAll()
{
    if (m_items.empty())
        return;
    m_items.clear();
    touched();
}

bool XPropertyList::Rename(const QString &oldName, const QString &newName)
{
    XProperty *p = FindName(oldName);
    if (!p)
        return false;
    // Rename does not check whether newName is already used.
    p->setName(newName);
    return true;
}

// All items are replaced by fresh copies owned by this list's owner. Fields are copied directly,
// bypassing setValue, so the owner is notified once at the end.
void XPropertyList::copyFrom(const XPropertyList &other)
{
    m_items.clear();
    for (const auto &p : other.m_items) {
        auto copy = std::make_unique<XProperty>();
        copy->m_name = p->m_name;
        copy->m_code = p->m_code;
        copy->m_value = p->m_value;
        copy->m_owner = m_owner;
        m_items.push_back(std::move(copy));
    }
    touched();
}

void XPropertyList::touched()
{
    if (m_owner)
        m_owner->changed();
}

} // namespace engine
