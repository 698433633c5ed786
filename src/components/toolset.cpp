/*
 * Owns the five tool windows of one run and publishes itself through the shared application
 * context, so other windows can reach the tools through current(). The constructor gives every
 * tool the application title, and gives the data folder to the explorer, the notes binder and the
 * print preview only. It routes the sorter's request to view an image to the viewer, preparing the
 * viewer before each display. The latest tool set constructed replaces the context entry, and a
 * destructor clears that entry only while it still points at itself.
 */
#include "toolset.h"

#include "app/appcontext.h"

#include "imageexplorer.h"
#include "imagesorter.h"
#include "imageviewer.h"
#include "notesbinder.h"
#include "printpreview.h"

namespace snv::shell {

ToolSet::ToolSet(const QString &appTitle, const QString &dataPath)
    : m_explorer(std::make_unique<ImageExplorer>()), m_viewer(std::make_unique<ImageViewer>()),
      m_notes(std::make_unique<NotesBinder>()), m_print(std::make_unique<PrintPreview>()),
      m_sorter(std::make_unique<ImageSorter>())
{
    for (ToolWindow *tool : std::initializer_list<ToolWindow *>{m_explorer.get(), m_viewer.get(), m_notes.get(),
                                                                m_print.get(), m_sorter.get()})
        tool->setAppTitle(appTitle);
    m_explorer->setDataPath(dataPath);
    m_notes->setDataPath(dataPath);
    m_print->setDataPath(dataPath);
    // The viewer is prepared before every display, so a picture sent from the sorter is shown the
    // same way as one opened in the viewer itself.
    QObject::connect(m_sorter.get(), &ImageSorter::viewImage, m_viewer.get(),
                     [viewer = m_viewer.get()](const QString &path, const QString &name) {
                         viewer->prepare();
                         viewer->display(path, name);
                     });
    ctx().toolSet = this;
}

// A newer tool set may already have replaced the context entry; clearing it unconditionally would
// leave that one unreachable.
ToolSet::~ToolSet()
{
    if (ctx().toolSet == this)
        ctx().toolSet = nullptr;
}

void ToolSet::closeAll()
{
    for (ToolWindow *tool : std::initializer_list<ToolWindow *>{m_explorer.get(), m_viewer.get(), m_notes.get(),
                                                                m_print.get(), m_sorter.get()})
        tool->close();
}

ToolSet *ToolSet::current()
{
    return ctx().toolSet;
}

} // namespace snv::shell
