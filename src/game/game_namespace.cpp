// The game's modules live in namespace game; this unit keeps the library linkable while it grows.
namespace game {}
