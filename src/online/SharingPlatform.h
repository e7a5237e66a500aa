// SharingPlatform: where the sharing service's operations go. This platform has no social
// network, so the default answers "not connected, nothing shared" and does nothing; a test puts
// a recorder in its place. Installed into the sharing service by its owner (not owned there);
// user-interface thread only.
#pragma once

namespace JX {

class SharingPlatform {
public:
    virtual ~SharingPlatform() = default;

    // A social network is configured: the game offers sharing (its switch) only then.
    virtual bool isAvailable() const { return false; }
    virtual bool isConnected() const { return false; }
    virtual void connect() { }
    virtual void disconnect() { }
    // A post went out since the flag was last cleared.
    virtual bool isShared() const { return false; }
    virtual void clearShared() { }
    // Texts starting with "%" are keys of the text table, others plain texts.
    virtual void post(const char* description, const char* caption, const char* message, const char* link,
        const char* picture)
    {
        (void)description, (void)caption, (void)message, (void)link, (void)picture;
    }
    virtual void scoreChanged() { }
};

} // namespace JX
