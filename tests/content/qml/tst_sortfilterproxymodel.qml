import QtQuick 2.15
import QtTest 1.15
import SortFilterProxyModel 1.0

TestCase {
    name: "SortFilterProxyModel"

    // Roles known when the element completes.
    ListModel {
        id: users
        ListElement { name: "Carol"; sortIndicator: "c"; age: 41 }
        ListElement { name: "alice"; sortIndicator: "A"; age: 29 }
        ListElement { name: "xABy"; sortIndicator: "b"; age: 35 }
    }
    Item { id: notAModel }

    SortFilterProxyModel {
        id: sortedUsers
        sortRole: "sortIndicator"
        source: users
        sortOrder: Qt.AscendingOrder
        sortCaseSensitivity: Qt.CaseInsensitive
    }
    SortFilterProxyModel {
        id: searched
        source: users
        filterColName: "name"
        filterSyntax: SortFilterProxyModel.Wildcard
        filterCaseSensitivity: Qt.CaseInsensitive
        property int shown: count
    }
    SortFilterProxyModel {
        id: byRole
        source: users
        filterRole: "sortIndicator"
    }
    ListModel {
        id: titles
        ListElement { title: "Carol" }
        ListElement { title: "Dave" }
    }
    SortFilterProxyModel {
        id: titled
        source: titles
        filterSyntax: SortFilterProxyModel.Wildcard
        filterCaseSensitivity: Qt.CaseInsensitive
    }
    SignalSpy { id: titledSpy; target: titled; signalName: "filterColNameChanged" }

    function names(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i).name)
        return out
    }

    function init() {
        searched.filterColName = "name"
        searched.filterSyntax = SortFilterProxyModel.Wildcard
        searched.filterString = ""
        byRole.filterString = ""
    }

    function test_sortRoleSetBeforeTheSource() {
        compare(names(sortedUsers), ["alice", "xABy", "Carol"])
    }

    // A fresh script list model learns its roles with its first rows, after
    // the element completed.
    function sortedFreshList() {
        var list = Qt.createQmlObject('import QtQuick 2.15; ListModel {}', this)
        var proxy = Qt.createQmlObject('import SortFilterProxyModel 1.0; SortFilterProxyModel { sortRole: "sortIndicator" }', this)
        proxy.source = list
        proxy.sortOrder = Qt.AscendingOrder
        return { list: list, proxy: proxy }
    }

    function test_sortsRowsOfRolesLearnedLater() {
        var m = sortedFreshList()
        m.list.append({ name: "r3", sortIndicator: "3" })
        m.list.append({ name: "r1", sortIndicator: "1" })
        m.list.append({ name: "r2", sortIndicator: "2" })
        compare(names(m.proxy), ["r1", "r2", "r3"])
    }

    // Several first rows at once are sorted before their roles are looked up.
    function test_firstRowsInOneGo() {
        var m = sortedFreshList()
        m.list.append([{ name: "r2", sortIndicator: "2" }, { name: "r1", sortIndicator: "1" }])
        m.list.append({ name: "r0", sortIndicator: "0" })
        compare(names(m.proxy), ["r0", "r1", "r2"])
    }

    function test_filterRoleLearnedLater() {
        var list = Qt.createQmlObject('import QtQuick 2.15; ListModel {}', this)
        var proxy = Qt.createQmlObject('import SortFilterProxyModel 1.0; SortFilterProxyModel { filterRole: "name" }', this)
        proxy.source = list
        proxy.filterString = "^r1$"
        compare(proxy.count, 0)
        list.append([{ name: "r2" }, { name: "r1" }])
        compare(proxy.count, 1)
        compare(proxy.get(0).name, "r1")
    }

    function test_descendingOrder() {
        sortedUsers.sortOrder = Qt.DescendingOrder
        compare(names(sortedUsers), ["Carol", "xABy", "alice"])
        sortedUsers.sortOrder = Qt.AscendingOrder
    }

    function test_search_data() {
        return [
            { tag: "capitals pass when case-insensitive", pattern: "*ab*", rows: ["xABy"] },
            { tag: "empty shows all", pattern: "", rows: ["Carol", "alice", "xABy"] },
            { tag: "wildcard anywhere", pattern: "a?i", rows: ["alice"] },
            { tag: "nothing", pattern: "*zz*", rows: [] },
        ]
    }
    function test_search(data) {
        searched.filterString = data.pattern
        compare(names(searched), data.rows)
        compare(searched.shown, data.rows.length)
        compare(searched.filterString, data.pattern)
    }

    function test_caseSensitiveSearch() {
        searched.filterCaseSensitivity = Qt.CaseSensitive
        searched.filterString = "*ab*"
        compare(names(searched), [])
        searched.filterCaseSensitivity = Qt.CaseInsensitive
        compare(names(searched), ["xABy"])
    }

    function test_syntaxes_data() {
        return [
            { tag: "regexp", syntax: SortFilterProxyModel.RegExp, pattern: "^a", rows: ["alice"] },
            { tag: "fixed string", syntax: SortFilterProxyModel.FixedString, pattern: "a.i", rows: [] },
            { tag: "fixed string match", syntax: SortFilterProxyModel.FixedString, pattern: "LIC", rows: ["alice"] },
        ]
    }
    function test_syntaxes(data) {
        searched.filterString = data.pattern
        searched.filterSyntax = data.syntax
        compare(searched.filterSyntax, data.syntax)
        compare(searched.filterString, data.pattern)
        compare(names(searched), data.rows)
    }

    // Without a match among the role names the filter reads role 0, here
    // the only role.
    function test_unknownColumnNameFiltersOnRoleZero() {
        titled.filterColName = "nope"
        compare(titledSpy.count, 1)
        titled.filterColName = "nope"
        compare(titledSpy.count, 1)
        titled.filterString = "*carol*"
        compare(titled.count, 1)
        compare(titled.get(0).title, "Carol")
    }

    function test_namedFilterRole() {
        byRole.filterString = "^[ab]$"
        byRole.filterSyntax = SortFilterProxyModel.RegExp
        compare(names(byRole), ["xABy"]) // "A" differs in case
    }

    function test_getReadsARowAsText() {
        var row = sortedUsers.get(0)
        compare(row.name, "alice")
        compare(row.age, "29")
        compare(typeof row.age, "string")
        compare(Object.keys(sortedUsers.get(-1)).length, 0)
        compare(Object.keys(sortedUsers.get(sortedUsers.count)).length, 0)
    }

    function test_countFollowsRows() {
        compare(searched.count, 3)
        users.append({ name: "dave", sortIndicator: "d", age: 50 })
        compare(searched.shown, 4)
        users.remove(3)
        compare(searched.shown, 3)
    }

    function test_sourceMustBeAModel() {
        var proxy = Qt.createQmlObject('import SortFilterProxyModel 1.0; SortFilterProxyModel {}', this)
        proxy.source = users
        compare(proxy.count, 3)
        proxy.source = notAModel
        compare(proxy.source, null)
        compare(proxy.count, 0)
        compare(Object.keys(proxy.get(0)).length, 0)
        proxy.destroy()
    }
}
