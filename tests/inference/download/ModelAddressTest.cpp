#include "ModelAddress.h"

#include "AppError.h"

#include <gtest/gtest.h>

static bool isAllowed(const char* address)
{
    try {
        ModelAddress::requireAllowed(QUrl(QString::fromUtf8(address)));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

static bool isAllowedRedirect(const char* from, const char* to)
{
    try {
        ModelAddress::requireAllowedRedirect(QUrl(QString::fromUtf8(from)),
                                             QUrl(QString::fromUtf8(to)));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

class ModelAddressTest : public testing::Test
{
protected:
    void SetUp() override { qunsetenv("PITHWISE_MODEL_URL"); }
    void TearDown() override { qunsetenv("PITHWISE_MODEL_URL"); }
};

TEST_F(ModelAddressTest, TheAddressComesFromTheBuildOptions)
{
    EXPECT_EQ(ModelAddress::configured().toString().toStdString(),
              "https://huggingface.co/bartowski/Qwen2.5-1.5B-Instruct-GGUF/resolve/main/"
              "Qwen2.5-1.5B-Instruct-Q4_K_M.gguf");
}

TEST_F(ModelAddressTest, TheEnvironmentReplacesTheWholeAddress)
{
    qputenv("PITHWISE_MODEL_URL", "http://127.0.0.1:8080/other?x=y");
    EXPECT_EQ(ModelAddress::configured(), QUrl(QStringLiteral("http://127.0.0.1:8080/other?x=y")));
}

TEST_F(ModelAddressTest, AnEmptyEnvironmentVariableReplacesNothing)
{
    const QUrl builtIn = ModelAddress::configured();
    qputenv("PITHWISE_MODEL_URL", "");
    EXPECT_EQ(ModelAddress::configured(), builtIn);
}

TEST_F(ModelAddressTest, EncryptedAddressesAreAllowed)
{
    EXPECT_TRUE(isAllowed("https://model.example/model"));
    EXPECT_TRUE(isAllowed("HTTPS://MODEL.EXAMPLE:444/"));
    EXPECT_TRUE(isAllowed("https://127.0.0.1/"));
}

TEST_F(ModelAddressTest, UnencryptedAddressesAreAllowedOnThisComputerOnly)
{
    EXPECT_TRUE(isAllowed("http://localhost/model"));
    EXPECT_TRUE(isAllowed("http://LOCALHOST:80/model"));
    EXPECT_TRUE(isAllowed("http://127.0.0.1:8080/model"));
    EXPECT_TRUE(isAllowed("http://127.255.3.4/model"));
    EXPECT_TRUE(isAllowed("http://[::1]:8080/model"));
    EXPECT_FALSE(isAllowed("http://model.example/model"));
    EXPECT_FALSE(isAllowed("http://localhost.model.example/"));
    EXPECT_FALSE(isAllowed("http://127.0.0.1.model.example/"));
    EXPECT_FALSE(isAllowed("http://localhost@model.example/"));
    EXPECT_FALSE(isAllowed("http://128.0.0.1/"));
    EXPECT_FALSE(isAllowed("http://0.0.0.0/"));
    EXPECT_FALSE(isAllowed("http://[::2]/"));
}

TEST_F(ModelAddressTest, OtherAddressesAreRefused)
{
    EXPECT_FALSE(isAllowed(""));
    EXPECT_FALSE(isAllowed("model.example/model"));
    EXPECT_FALSE(isAllowed("file:///etc/hostname"));
    EXPECT_FALSE(isAllowed("ftp://127.0.0.1/model"));
    EXPECT_FALSE(isAllowed("data:text/plain,model"));
    EXPECT_FALSE(isAllowed("https:///model"));
    EXPECT_FALSE(isAllowed("https://[model"));
}

TEST_F(ModelAddressTest, RedirectsNeverLoseTheEncryption)
{
    EXPECT_TRUE(isAllowedRedirect("https://model.example/", "https://other.example/"));
    EXPECT_TRUE(isAllowedRedirect("http://127.0.0.1/", "http://localhost/"));
    EXPECT_TRUE(isAllowedRedirect("http://127.0.0.1/", "https://model.example/"));
    EXPECT_FALSE(isAllowedRedirect("https://model.example/", "http://model.example/"));
    EXPECT_FALSE(isAllowedRedirect("https://127.0.0.1/", "http://127.0.0.1/"));
    EXPECT_FALSE(isAllowedRedirect("http://127.0.0.1/", "http://model.example/"));
    EXPECT_FALSE(isAllowedRedirect("http://127.0.0.1/", "file:///etc/hostname"));
}

TEST_F(ModelAddressTest, RefusalsAreSentencesThatNameTheHost)
{
    try {
        ModelAddress::requireAllowed(QUrl(QStringLiteral("http://user:secret@model.example/a?b")));
        FAIL();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "The model is not downloaded over an unencrypted connection "
                                   "from model.example.");
    }
}
