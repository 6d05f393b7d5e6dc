// On-line help for one help file: through the Windows help engine (native mode), or through the
// separate hypertext help viewer "sorbel", started on demand and driven over a DDE conversation
// (service "4000", topic "SORBEL") with one-line text commands (viewer mode).
#ifndef MORVA_FOUNDATION_QZHELP_H
#define MORVA_FOUNDATION_QZHELP_H

#include "foundation/qzDDE.h"

class qzHelpConnection;

// Size of the buffers in which help paths and viewer commands are formed; longer ones are refused.
const int qzHELP_BUFFER_SIZE = 500;
// The viewer's service number, and how long Run waits for a viewer it started.
const int qzHELP_VIEWER_PORT = 4000;
const int qzHELP_VIEWER_WAIT_SECONDS = 15;

// ---- What upper layers hand down ----
// The library's message box for the time-out message (caption, style qzOK | qzCENTRE, no parent).
// Null: a plain system message box.
extern int (*qzHelpMessageBoxHook)(const char* message, const char* caption, int style);
// The Windows help engine; tests replace it to see the calls. Null or left alone: WinHelp.
extern BOOL (*qzWinHelpHook)(HWND window, const char* path, UINT command, ULONG_PTR data);

class qzHelpInstance : public qzClient
{
    QZ_DECLARE_DYNAMIC_CLASS(qzHelpInstance)
public:
    explicit qzHelpInstance(Bool native = FALSE);
    ~qzHelpInstance() override;

    // Stores the file (and, in viewer mode, the port and the host "dummy", and sets up DDE).
    virtual Bool Initialize(const char* file, int port = qzHELP_VIEWER_PORT);
    // A given file replaces the stored one; viewer mode connects and sends "f <file>".
    virtual Bool LoadFile(const char* file = nullptr);
    virtual Bool DisplayContents();
    // Viewer mode only; FALSE in native mode.
    virtual Bool DisplaySection(int section);
    virtual Bool DisplayBlock(long block);
    virtual Bool KeywordSearch(const char* keyword);
    // Ends the conversation with the viewer; the next command starts or finds the viewer again.
    // TRUE when there was none.
    virtual Bool Quit();
    // Connects to the viewer, starting it when none answers. TRUE when connected.
    virtual Bool Run();
    // The viewer ended the conversation.
    virtual void OnQuit();

    qzConnectionBase* OnMakeConnection() override;

    const char* GetHelpFile() const { return helpFile; }
    int GetPort() const { return serverPort; }
    const char* GetHost() const { return serverHost; }
    Bool IsConnected() const { return connected; }
    Bool IsNative() const { return native; }
    qzHelpConnection* GetConnection() const { return connection; }

    // The native help path: the file with ".hlp" appended unless it already ends in ".hlp",
    // into out (size characters). FALSE when there is no file or the path does not fit.
    Bool MakeHelpPath(char* out, int size) const;

private:
    friend class qzHelpConnection;

    Bool SendCommand(const char* command);
    Bool SendCommand(const char* verb, const char* argument);
    Bool CallHelpEngine(UINT command, ULONG_PTR data);
    void ForgetConnection();

    char* helpFile;
    int serverPort;
    char* serverHost;
    Bool connected;
    Bool native;
    qzHelpConnection* connection;
};

class qzHelpConnection : public qzConnection
{
    QZ_DECLARE_ABSTRACT_CLASS(qzHelpConnection)
public:
    explicit qzHelpConnection(qzHelpInstance* instance);
    ~qzHelpConnection() override;

    // The viewer quit: the instance forgets the conversation, and this object is deleted.
    Bool OnDisconnect() override;

    qzHelpInstance* GetInstance() const { return instance; }

private:
    friend class qzHelpInstance;
    qzHelpInstance* instance;
};

#endif
