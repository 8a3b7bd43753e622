"""Planting a slip in its file and always putting the file back."""

import shutil

BACKUP_FOLDER = ".slips-backup"
PLANTED = ".planted"


class Planter:
    """Changes one line (or one statement across lines) of a file and puts the file back, keeping a
    copy of the file and of what was planted in the build folder until it is back: a later run puts
    back what a killed run left planted."""

    def __init__(self, root, build):
        self.root, self.backups = root, build / BACKUP_FOLDER
        self.target = None

    def restore_left_over(self):
        if not self.backups.is_dir():
            return
        for backup in sorted(p for p in self.backups.rglob("*") if p.is_file() and p.suffix != PLANTED):
            path = backup.relative_to(self.backups)
            planted = backup.with_name(backup.name + PLANTED)
            kept, now = backup.read_bytes(), (self.root / path).read_bytes()
            if now != kept and not self.left_planted(kept, now, planted):
                # Changed by hand since: that is left alone, and so is the copy.
                raise SystemExit(f"slips: {backup} holds {path} as it was before a run that was killed, "
                                 "and the file has been changed since: compare them and delete the copy")
            if now != kept:
                shutil.copyfile(backup, self.root / path)
                print(f"slips: {path} was left changed by an earlier run; put back")
            backup.unlink()
            planted.unlink(missing_ok=True)
        shutil.rmtree(self.backups, ignore_errors=True)

    @staticmethod
    def left_planted(kept, now, planted):
        """Whether the file holds what a run planted in it: the planted copy, or (a copy from a run
        that kept none) the kept file with one line changed."""
        if planted.is_file():
            return now == planted.read_bytes()
        kept_lines, now_lines = kept.split(b"\n"), now.split(b"\n")
        return len(kept_lines) == len(now_lines) and sum(a != b for a, b in zip(kept_lines, now_lines)) <= 1

    def plant(self, slip):
        target = self.root / slip.path
        original = target.read_bytes()
        lines = original.decode("utf-8").split("\n")
        if tuple(lines[slip.line - 1:slip.end]) != slip.before:
            raise RuntimeError(f"{slip.where()} changed since the slips were chosen")
        lines[slip.line - 1:slip.end] = slip.after
        planted = "\n".join(lines).encode("utf-8")
        backup = self.backups / slip.path
        backup.parent.mkdir(parents=True, exist_ok=True)
        backup.write_bytes(original)
        backup.with_name(backup.name + PLANTED).write_bytes(planted)
        self.original, self.target, self.backup = original, target, backup
        target.write_bytes(planted)

    def restore(self):
        """Puts the planted file back, if one is planted. It is written afresh (not given its old
        time back), so that the next build compiles it again."""
        if self.target is None:
            return
        self.target.write_bytes(self.original)
        self.backup.with_name(self.backup.name + PLANTED).unlink(missing_ok=True)
        # The copy may be gone already when a killed run's copies were put back meanwhile.
        self.backup.unlink(missing_ok=True)
        self.target = None
