// Placeholder translation unit until the folder has code of its own.
