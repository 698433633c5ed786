// Common ground of the tool windows: application title in the caption, the is-open query,
// showing a window in front, its placement kept in the settings store and F1 help.
#pragma once

#include <QWidget>

namespace snv::components {

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    // Placement numbers of the tools (settings "Dialog\D<number>"), after the program's own windows.
    enum PlacementNumber {
        ExplorerPlacement = 40,
        ViewerPlacement,
        PrintPreviewPlacement,
        SorterPlacement,
        NotesPlacement
    };

    ToolWindow(const QString &objectName, const QString &toolName, int placementNumber, int helpContext,
               QWidget *parent = nullptr);

    void setAppTitle(const QString &title);
    QString appTitle() const { return m_appTitle; }
    // Shows the window (restored if minimised) and brings it to the front.
    void show();
    bool isOpen() const { return isVisible(); }
    int placementNumber() const { return m_placementNumber; }

protected:
    void showEvent(QShowEvent *event) override;
    // Caption: the tool's name, then the detail (a file, a folder) when there is one.
    void setCaptionDetail(const QString &detail);
    // The folder the tool last showed, kept across runs in the settings store (section
    // "Folders", the window's name); empty when none was kept or the store cannot be read.
    QString lastFolder() const;
    void keepLastFolder(const QString &folder);

private:
    void updateCaption();

    QString m_toolName;
    int m_placementNumber;
    QString m_appTitle;
    QString m_detail;
};

} // namespace snv::components
