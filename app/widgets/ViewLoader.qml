import QtQuick

// A Loader of a view that is a QML file of its own, made with `viewProperties` (its required
// properties among them), so that the view is given what it needs rather than looking for it. The
// view is made anew whenever `file` changes; an empty `file` unloads it.
Loader {
    id: loader

    property url file
    property var viewProperties: ({})

    onFileChanged: load()
    Component.onCompleted: load()

    function load() {
        if (String(loader.file) === "")
            loader.source = ""
        else
            loader.setSource(loader.file, loader.viewProperties)
    }
}
