/*
 * Sorts and filters a source model for QML, with roles given by name instead of number. Names are
 * stored when set and turned into numbers through the source's roleNames() once
 * componentComplete() has run, then looked up again when the source is reset or gains rows. The
 * filter matches the regular expression against the filter role, or against the role named by
 * filterColName while no filter role is set.
 */
#include "SortFilterProxyModel.h"

#include <QJSEngine>
#include <QQmlEngine>

SortFilterProxyModel::SortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxyModel::countChanged);
    // A new source arrives as a reset, not as inserted rows.
    connect(this, &QAbstractItemModel::modelReset, this, &SortFilterProxyModel::countChanged);
}

void SortFilterProxyModel::setSource(QObject *source)
{
    // An object that is not an item model becomes null here, which leaves the proxy without a
    // source.
    QAbstractItemModel *model = qobject_cast<QAbstractItemModel *>(source);
    for (const QMetaObject::Connection &connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    // The base class connects to the source in this call, before the connections below. Slots run
    // in connection order, so new rows are taken in before the roles are looked up.
    setSourceModel(model);
    if (!model)
        return;
    // A script list model learns its roles with its first row; names that
    // found no role before are looked up again then.
    m_sourceConnections
        << connect(model, &QAbstractItemModel::rowsInserted, this, &SortFilterProxyModel::applyRoleNames)
        << connect(model, &QAbstractItemModel::modelReset, this, &SortFilterProxyModel::applyRoleNames);
    applyRoleNames();
}

void SortFilterProxyModel::setSortRoleName(const QByteArray &role)
{
    if (m_sortRole == role)
        return;
    m_sortRole = role;
    // Until the component is complete the source may not be set, so the name is only stored.
    if (m_complete)
        QSortFilterProxyModel::setSortRole(roleKey(role));
}

void SortFilterProxyModel::setFilterRoleName(const QByteArray &role)
{
    if (m_filterRole == role)
        return;
    m_filterRole = role;
    if (m_complete)
        QSortFilterProxyModel::setFilterRole(roleKey(role));
}

void SortFilterProxyModel::setFilterString(const QString &filter)
{
    // A QRegExp holds pattern, case sensitivity and syntax together, so changing one means
    // building a new one from the other two.
    setFilterRegExp(QRegExp(filter, filterCaseSensitivity(), filterRegExp().patternSyntax()));
}

void SortFilterProxyModel::setFilterSyntax(FilterSyntax syntax)
{
    setFilterRegExp(QRegExp(filterString(), filterCaseSensitivity(), QRegExp::PatternSyntax(syntax)));
}

void SortFilterProxyModel::setFilterColName(const QByteArray &name)
{
    if (m_filterColName == name)
        return;
    m_filterColName = name;
    emit filterColNameChanged();
}

QJSValue SortFilterProxyModel::get(int index) const
{
    QJSEngine *engine = qmlEngine(this);
    if (!engine)
        return QJSValue();
    QJSValue row = engine->newObject();
    // An index out of range gives an object without properties, not undefined.
    if (index < 0 || index >= count())
        return row;
    const QModelIndex at = this->index(index, 0);
    const QHash<int, QByteArray> roles = roleNames();
    // Values are handed over as text, so a number 5 reads as "5" in the script.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        row.setProperty(QString::fromUtf8(it.value()), data(at, it.key()).toString());
    return row;
}

void SortFilterProxyModel::componentComplete()
{
    // QML may assign the role names before the source, so they are resolved here, when the
    // properties have been set.
    m_complete = true;
    if (!m_sortRole.isEmpty())
        QSortFilterProxyModel::setSortRole(roleKey(m_sortRole));
    if (!m_filterRole.isEmpty())
        QSortFilterProxyModel::setFilterRole(roleKey(m_filterRole));
}

int SortFilterProxyModel::roleKey(const QByteArray &role) const
{
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        if (it.value() == role)
            return it.key();
    // No role has this name; sorting and filtering take -1 as "not known yet".
    return -1;
}

QHash<int, QByteArray> SortFilterProxyModel::roleNames() const
{
    return sourceModel() ? sourceModel()->roleNames() : QHash<int, QByteArray>();
}

bool SortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QRegExp expression = filterRegExp();
    if (expression.isEmpty())
        return true;
    const QAbstractItemModel *model = sourceModel();
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    if (m_filterRole.isEmpty()) {
        // An unknown name gives -1, which qMax raises to 0, the display role.
        const int role = qMax(0, roleKey(m_filterColName));
        // A match anywhere in the text is enough: "an" accepts "banana", where indexIn() gives 1.
        return expression.indexIn(model->data(index, role).toString()) >= 0;
    }
    if (!index.isValid())
        return true;
    // A role the source does not have (yet) reads as empty text; script list
    // models crash when asked for role -1.
    const QString text = filterRole() < 0 ? QString() : model->data(index, filterRole()).toString();
    // While the role is unknown, a pattern that needs at least one character hides the rows;
    // setting the role later filters them again.
    return expression.indexIn(text) >= 0;
}

bool SortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Rows keep their order until the sort role is known (see filterAcceptsRow).
    if (sortRole() < 0)
        return false;
    return QSortFilterProxyModel::lessThan(left, right);
}

void SortFilterProxyModel::applyRoleNames()
{
    if (!m_complete)
        return;
    // Rows arriving later usually find the same number and change nothing. A name that goes from
    // -1 to a real role sets it and sorts again.
    if (!m_sortRole.isEmpty() && sortRole() != roleKey(m_sortRole))
        QSortFilterProxyModel::setSortRole(roleKey(m_sortRole));
    if (!m_filterRole.isEmpty() && filterRole() != roleKey(m_filterRole))
        QSortFilterProxyModel::setFilterRole(roleKey(m_filterRole));
}
