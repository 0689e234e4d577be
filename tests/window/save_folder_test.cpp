// "Save converted clips: beside each clip / in a folder...", in the File
// menu: the choice, kept from one start to the next, a card converted into
// a library folder, and a second run over the card.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "engine/texts/log_texts.h"
#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>

namespace
{

const char* const SAVE_DIALOG = "Choose the folder for the converted clips";

class SaveFolderTest : public CardFrameTest
{
protected:
    void SetUp() override
    {
        CardFrameTest::SetUp();
        m_library = m_tmp.File("library");
        wxFileName::Mkdir(m_library);
        MakeTree(m_card, { "DCIM/100CANON/", "DCIM/101CANON/" });
        for ( const char* clip : { "DCIM/100CANON/MVI_0001.AVI", "DCIM/101CANON/MVI_0102.AVI" } )
            WriteClip(m_card + "/" + clip, 3000);
    }

    void ChooseFolder(const wxString& folder)
    {
        SeenFolderDialog seen;
        wxTEST_DIALOG(Command(ID_SaveInFolder), ExpectFolder(folder, &seen));
        EXPECT_EQ(seen.message, SAVE_DIALOG);
    }

    // The conversions the fake was asked for, the start-up check left out.
    size_t Conversions()
    {
        size_t count = 0;
        for ( const auto& call : FakeCalls() )
            count += call.empty() ? 0 : 1;
        return count;
    }

    static wxString SavingIn(const wxString& folder)
    {
        return "Reelpress 1.2 " + wxString(wxUniChar(0x00B7)) + " saving in " + folder;
    }

    bool Checked(int id) { return Frame().GetMenuBar()->IsChecked(id); }

    wxString m_library;
};

TEST_F(SaveFolderTest, TheChosenFolderIsShownKeptAndACancelLeavesTheChoiceAsItWas)
{
    EXPECT_TRUE(Checked(ID_SaveBeside));
    EXPECT_EQ(Frame().GetTitle(), "Reelpress 1.2");
    // Cancelled: still beside each clip.
    ChooseFolder(wxEmptyString);
    EXPECT_TRUE(Checked(ID_SaveBeside));

    ChooseFolder(m_library);
    EXPECT_TRUE(Checked(ID_SaveInFolder));
    EXPECT_EQ(Frame().GetTitle(), SavingIn(m_library));
    EXPECT_NE(LogText().find(OutputFolderChosenText(m_library)), wxString::npos);

    DestroyFrame();
    MakeFrame();
    EXPECT_TRUE(Checked(ID_SaveInFolder));
    EXPECT_EQ(Frame().GetTitle(), SavingIn(m_library));

    Command(ID_SaveBeside);
    EXPECT_TRUE(Checked(ID_SaveBeside));
    EXPECT_EQ(Frame().GetTitle(), "Reelpress 1.2");
    EXPECT_NE(LogText().find(OUTPUTS_BESIDE_CLIPS), wxString::npos);
}

TEST_F(SaveFolderTest, ACardIntoALibraryFolderAndASecondRunThatLeavesItAlone)
{
    ChooseFolder(m_library);
    wxTEST_DIALOG(Command(ID_SelectFolder), ExpectFolder(m_card + "/DCIM"));
    Convert();
    EXPECT_TRUE(wxFileExists(m_library + "/100CANON/MVI_0001.MPG")) << LogText();
    EXPECT_TRUE(wxFileExists(m_library + "/101CANON/MVI_0102.MPG"));
    EXPECT_FALSE(wxFileExists(m_card + "/DCIM/100CANON/MVI_0001.MPG"));
    EXPECT_EQ(Conversions(), 2u);

    // The next holiday: the same card, nothing asked, nothing converted.
    SelectDelete(true);
    wxTEST_DIALOG(Command(ID_SelectFolder), ExpectFolder(m_card + "/DCIM"));
    Convert();
    EXPECT_EQ(Conversions(), 2u);
    EXPECT_NE(Summary().find("2 files already converted with these settings:\n"), wxString::npos)
        << LogText();
    // The fake's outputs hold no clip that can be read: nothing is deleted.
    EXPECT_TRUE(wxFileExists(m_card + "/DCIM/100CANON/MVI_0001.AVI"));
    EXPECT_TRUE(wxFileExists(m_card + "/DCIM/101CANON/MVI_0102.AVI"));
}

TEST_F(SaveFolderTest, AFolderInsideTheSelectedTreeIsRefusedBeforeTheRun)
{
    ChooseFolder(m_card + "/DCIM/100CANON");
    wxTEST_DIALOG(Command(ID_SelectFolder), ExpectFolder(m_card + "/DCIM"));
    Command(ID_Convert);
    EXPECT_FALSE(Frame().RunGoingOn());
    EXPECT_NE(LogText().find(OutputFolderRefusedText(m_card + "/DCIM/100CANON",
                                                     OUTPUT_FOLDER_INSIDE)),
              wxString::npos)
        << LogText();
    EXPECT_EQ(Conversions(), 0u);
}

} // namespace
