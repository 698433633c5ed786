// The tool components of one run, created by the main window and reachable by the windows
// that hand work to them (the PhotoCard window views and prints through them).
#pragma once

#include <QString>
#include <memory>

namespace snv::components {

class ImageExplorer;
class ImageSorter;
class ImageViewer;
class NotesBinder;
class PrintPreview;

class ToolSet {
public:
    ToolSet(const QString &appTitle, const QString &dataPath);
    ~ToolSet();

    ImageExplorer &explorer() { return *m_explorer; }
    ImageViewer &viewer() { return *m_viewer; }
    NotesBinder &notes() { return *m_notes; }
    PrintPreview &printPreview() { return *m_print; }
    ImageSorter &sorter() { return *m_sorter; }

    void closeAll();

    // The tool set of the running program, or null before the main window exists.
    static ToolSet *current();

private:
    std::unique_ptr<ImageExplorer> m_explorer;
    std::unique_ptr<ImageViewer> m_viewer;
    std::unique_ptr<NotesBinder> m_notes;
    std::unique_ptr<PrintPreview> m_print;
    std::unique_ptr<ImageSorter> m_sorter;
};

} // namespace snv::components
