// The application as the game's screens, board, session and entities see it. GameApp implements
// it; tests install a recording fake. Game code reaches the application only through this, so a
// screen or a level can be built and tested without a window, a display or a sound card.
#pragma once

#include <string>

namespace Quor {
class Image;
class MusicInterface;
class Widget;
class WidgetManager;
}  // namespace Quor

class GameOptions;
class MainMenu;
class OptionsMenu;
class HabitatRegistry;
class HighScoreLists;
class PlayerProfile;
class ProfileList;
class ReceivingAwardsScreen;
class SelectProfile;
class SessionPort;
class StringLookup;

class GameServices {
public:
    virtual ~GameServices() = default;

    // The root of the widget tree; screens add themselves and their buttons to it.
    virtual Quor::WidgetManager* GetWidgetManager() = 0;
    // Deletes a widget once the update, draw or dispatch that queued it has returned. The caller
    // has already taken it out of the tree.
    virtual void DeferDelete(Quor::Widget* widget) = 0;

    // Plays a loaded sound once by its bound id; nothing for an id without a sound.
    virtual void PlaySoundById(int soundId) = 0;
    // The music player; may be null when there is none.
    virtual Quor::MusicInterface* GetMusic() = 0;
    virtual void Mute(bool automatic) = 0;
    virtual void Unmute(bool automatic) = 0;
    virtual void SetMusicVolume(double volume) = 0;  // 0..1
    virtual void SetSfxVolume(double volume) = 0;    // 0..1
    // The song the game counts as playing (title, a habitat's, the mini-game's).
    virtual void SetCurrentSong(int songId) = 0;

    // Cursor kind 0..12 (0 pointer, 1 hand, 2 dragging, 3 text); images for the custom kinds.
    virtual void SetCursorKind(int kind) = 0;
    virtual void SetCursorImage(int kind, Quor::Image* image) = 0;
    // The mouse in screen coordinates, as the last mouse event left it.
    virtual void GetMousePos(float& x, float& y) const = 0;

    // Player data: the profiles (current one may be null), options and high scores.
    virtual ProfileList& GetProfiles() = 0;
    virtual GameOptions& GetOptions() = 0;
    virtual HighScoreLists& GetHighScores() = 0;
    // Writes "profiles.dat"; false when the file could not be replaced.
    virtual bool WriteProfiles() = 0;
    // Reads "profiles.dat" once the habitats are built; false when it held no profile (a
    // damaged file is reported first).
    virtual bool ReadProfiles() = 0;
    // Writes "scoreslists.dat"; false when the file could not be replaced.
    virtual bool WriteHighScores() = 0;

    // Content: the habitats of the run and the game's texts.
    virtual HabitatRegistry& GetHabitats() = 0;
    virtual const StringLookup& GetStrings() = 0;
    // Loads (and binds) or frees the picture group of the named habitat; false when it could
    // not be loaded (reported as a resource failure).
    virtual bool LoadHabitatResources(const std::string& habitatName) = 0;
    virtual void UnloadHabitatResources(const std::string& habitatName) = 0;

    // The story screen is opened and closed by the application, not by the session.
    virtual void ShowStoryScreens(int page) = 0;
    virtual void HideStoryScreens() = 0;
    // True while the story screen (a story, help or tutorial page) is open.
    virtual bool IsStoryScreenOpen() const = 0;

    // The value the next drawn frame advances the physics world by (0.01 at start).
    virtual void SetPhysicsStep(float step) = 0;
    virtual float GetPhysicsStep() const = 0;

    // Windowed or full screen, as the options screen shows and switches it.
    virtual bool IsWindowed() const = 0;
    virtual void SetScreenMode(bool windowed) = 0;

    // Opens an http(s) address with the system's browser; false when it could not.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Ends the program after the current frame, saving as a normal quit does.
    virtual void RequestQuit() = 0;

    // Screens the application opens and closes itself. A second open of the how-to-play or the
    // name-entry screen changes nothing; closing a screen that is not open does nothing.
    virtual void ShowOptionsMenu() = 0;
    virtual void HideOptionsMenu() = 0;
    virtual void ShowCreditsMenu() = 0;
    virtual void HideCreditsMenu() = 0;
    virtual void ShowHowToPlay() = 0;
    virtual void HideHowToPlay() = 0;
    virtual void ShowPlayerNameEntry() = 0;
    virtual void HidePlayerNameEntry() = 0;
    virtual void ShowSelectProfile() = 0;
    virtual void HideSelectProfile() = 0;            // also writes "profiles.dat"
    virtual void ShowAwardsScreen(int awardId) = 0;  // -1: no new award
    virtual void HideAwardsScreen() = 0;
    virtual void ShowReceivingAwardsScreen(int habitatNumber) = 0;  // finished habitat index + 1
    virtual void HideReceivingAwardsScreen() = 0;
    // The main menu, also while it is set aside during a game; null before the title has ended.
    virtual MainMenu* GetMainMenu() = 0;
    virtual void ReturnToMainMenu() = 0;
    // A level is running (a session exists), and its pause menu is open.
    virtual bool IsGameRunning() const = 0;
    virtual bool IsPauseMenuOpen() const = 0;
    // Starts a game in a habitat (continueSaved 1: the profile's saved game) and sets the main
    // menu aside; closing it deletes the session once the frame is over. Closing without a session
    // does nothing.
    virtual void OpenGameSession(int continueSaved, int habitatIndex) = 0;
    virtual void CloseGameSession() = 0;
    // The running session as screens see it; null when no game runs.
    virtual SessionPort* GetSessionPort() = 0;
    // The score carried from one habitat's session into the next one's.
    virtual int GetCarriedScore() const = 0;
    virtual void SetCarriedScore(int score) = 0;
    // The running game was saved (the pause menu's save and exit): the exit does not save it
    // again.
    virtual void MarkAlreadySaved() = 0;
    // The options panel while it exists (also while the credits opened from it are shown).
    virtual OptionsMenu* GetOptionsMenu() = 0;
    // The end-of-habitat ceremony while it is open; the awards screen it opened hands back to it.
    virtual ReceivingAwardsScreen* GetReceivingAwardsScreen() = 0;
    // The profile selection panel while it is open; null otherwise.
    virtual SelectProfile* GetSelectProfile() = 0;

    // 0..1 while the game's resources load on the loading thread; 1 once that has ended.
    virtual double GetLoadingProgress() = 0;
    // The title sequence has ended: the main menu takes over.
    virtual void OnTitleScreenDone() = 0;
    // True once group "Game" has loaded and been bound on the main thread; never after a failure.
    virtual bool HasGameResources() const = 0;

    // A picture file beside the program (the publisher's optional pictures), decoded for drawing;
    // null when missing or unreadable. The caller owns it.
    virtual Quor::Image* LoadProgramPicture(const std::string& path) = 0;
};

// The one installed instance (GameApp at run time, a fake in tests); null before and after.
GameServices* GetGameServices();
void SetGameServices(GameServices* services);

// Shortcuts for code that may run without an installed instance (tests, shutdown): without one a
// sound stays silent, a text is empty and a widget is deleted at once.
void PlayGameSound(int soundId);
std::string GameText(const char* id);
// Takes the widget out of the manager (when it is there) and deletes it after the frame.
void RemoveAndDefer(Quor::WidgetManager* manager, Quor::Widget* widget);
