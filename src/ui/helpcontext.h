// Help context numbers: each window passes its own to installHelpKey()/ShowHelpTopic().
// resources/help/topics.ini maps every number to its page.
#pragma once

namespace snv::ui::helpcontext {

// helpPageFor looks each number up as a key in topics.ini, and a number with no line there opens
// the contents page. The values run from 1000 to 1300 in steps of 10, so they are all distinct. A
// new window needs an unused number and a matching topics.ini line.
inline constexpr int Contents = 1000;
inline constexpr int MainWindow = 1010;
inline constexpr int DataSet = 1020;
inline constexpr int PhotoCard = 1030;
inline constexpr int AlbumMembership = 1040;
inline constexpr int PcfExport = 1050;
inline constexpr int PcfImport = 1060;
inline constexpr int AlbumCard = 1070;
inline constexpr int SearchResult = 1080;
inline constexpr int Albums = 1090;
inline constexpr int MoveAlbum = 1100;
inline constexpr int Thumbnails = 1110;
inline constexpr int OccasionLibrary = 1120;
inline constexpr int PeopleLibrary = 1130;
inline constexpr int NewPhotoSearch = 1140;
inline constexpr int AlbumImageBrowser = 1150;
inline constexpr int ContentPassword = 1160;
inline constexpr int Compaction = 1170;
inline constexpr int About = 1180;
inline constexpr int ImageExplorer = 1190;
inline constexpr int ImageStore = 1200;
inline constexpr int ImageViewer = 1210;
inline constexpr int PrintPreview = 1220;
inline constexpr int ImageSorter = 1230;
inline constexpr int NotesBinder = 1240;
inline constexpr int HelpWindow = 1250;
inline constexpr int ImageProperties = 1260;
inline constexpr int Fingerprints = 1270;
inline constexpr int VerifyImages = 1280;
inline constexpr int FindMissingImages = 1290;
// The highest number in use; a new constant can follow it at 1310.
inline constexpr int Maintenance = 1300;

} // namespace snv::ui::helpcontext
