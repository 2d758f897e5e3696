/*
 * Adds roles chosen by name, a row getter for scripts and QML properties to QSortFilterProxyModel.
 * Filter text and syntax have no fields here: they are read back from the base class's regular
 * expression. Role names are kept, because a name can be set before the source knows a role for
 * it.
 */
#pragma once

#include <QJSValue>
#include <QQmlParserStatus>
#include <QSortFilterProxyModel>

// A sorting and filtering list for the screens ("import SortFilterProxyModel
// 1.0"): roles are named by their role names, and a row can be read as a
// plain object.
class SortFilterProxyModel : public QSortFilterProxyModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QObject *source READ source WRITE setSource)
    Q_PROPERTY(QByteArray sortRole READ sortRoleName WRITE setSortRoleName)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder)
    Q_PROPERTY(QByteArray filterRole READ filterRoleName WRITE setFilterRoleName)
    Q_PROPERTY(QString filterString READ filterString WRITE setFilterString)
    Q_PROPERTY(FilterSyntax filterSyntax READ filterSyntax WRITE setFilterSyntax)
    Q_PROPERTY(QByteArray filterColName READ filterColName WRITE setFilterColName NOTIFY filterColNameChanged)

public:
    // The values equal those of QRegExp::PatternSyntax, since the getter and setter cast between
    // the two; they must stay in step.
    enum FilterSyntax { RegExp = 0, Wildcard = 1, FixedString = 2 };
    Q_ENUM(FilterSyntax)

    explicit SortFilterProxyModel(QObject *parent = nullptr);

    // Counts the rows that pass the filter, not those of the source.
    int count() const { return rowCount(); }
    QObject *source() const { return sourceModel(); }
    void setSource(QObject *source);
    QByteArray sortRoleName() const { return m_sortRole; }
    void setSortRoleName(const QByteArray &role);
    // Sorting starts with this call; until then the proxy keeps the order of the source.
    void setSortOrder(Qt::SortOrder order) { sort(0, order); }
    QByteArray filterRoleName() const { return m_filterRole; }
    void setFilterRoleName(const QByteArray &role);
    QString filterString() const { return filterRegExp().pattern(); }
    void setFilterString(const QString &filter);
    FilterSyntax filterSyntax() const { return FilterSyntax(filterRegExp().patternSyntax()); }
    void setFilterSyntax(FilterSyntax syntax);
    QByteArray filterColName() const { return m_filterColName; }
    void setFilterColName(const QByteArray &name);

    Q_INVOKABLE QJSValue get(int index) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void countChanged();
    void filterColNameChanged();

protected:
    // Returns -1 when no role of the source has the name.
    int roleKey(const QByteArray &role) const;
    QHash<int, QByteArray> roleNames() const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void applyRoleNames();

    // Connections to the current source, kept so that setSource() can cut them when it is
    // replaced.
    QList<QMetaObject::Connection> m_sourceConnections;
    // False until componentComplete(); role names set before that are stored but not applied.
    bool m_complete = false;
    // Consulted by the filter only while m_filterRole is empty.
    QByteArray m_filterColName;
    QByteArray m_sortRole;
    QByteArray m_filterRole;
};
