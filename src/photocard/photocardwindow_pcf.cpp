// The PhotoCard window's PCF commands: the card on show goes out through the export window; an
// imported card is shown by its identifier.
#include "photocardwindow.h"

#include "cardnavigation.h"
#include "data/dataset.h"
#include "pcfexchange.h"
#include "pcfexportwindow.h"
#include "pcfimport.h"

namespace snv::photocard {

void PhotoCardWindow::exportCard()
{
    if (data::currentDataSet().photo().isEmpty())
        return;
    PcfExportWindow window(PcfCardFromForm(m_form), this);
    window.exec();
}

void PhotoCardWindow::importCard()
{
    if (EditMode() != ui::CardMode::Viewing)
        return;
    const QString photoId = ImportPCF();
    if (!photoId.isEmpty()) {
        // The new card belongs to the catalogue, not to an album on show.
        if (showsAlbum()) {
            m_selectionId.clear();
            data::OpenPhotoTable();
            setWindowTitle(QStringLiteral("PhotoCard"));
        }
        MoveToCard(data::currentDataSet().photo(), photoId);
        UpdateControls();
    }
    EnableDisable(false);
}

} // namespace snv::photocard
