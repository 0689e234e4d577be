#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_RUN_FIXTURE_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_RUN_FIXTURE_H

#include "engine_support/fake_ffmpeg.h"
#include "engine_support/files.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/string.h>

// A test of runs with the fake ffmpeg over clips in a folder of the test's
// own.
class FakeRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_fake.Path().empty());
        m_folder = m_tmp.File("clips");
        ASSERT_TRUE(wxFileName::Mkdir(m_folder));
    }

    wxString InFolder(const wxString& name) const
    {
        return wxFileName(m_folder, name).GetFullPath();
    }

    FakeFfmpeg m_fake;
    TempDir m_tmp;
    wxString m_folder;
};

#endif
