// Designs of this group: none yet; the plain design stands in.
