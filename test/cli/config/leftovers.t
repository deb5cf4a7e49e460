# A rewrite of the settings file killed before its rename leaves its copy beside the file; the
# next rewrite removes such copies, but not one that a running rewrite holds.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf 'confirmation=off\nverbose=nothing\n' >> orvrc
$ echo 'half=written' > .orvrc.Ab12Cd; echo 'half=written' > .orvrc.Ef34Gh; echo 'other' > .orvrc.keep.Ab12Cd; echo 'x' > .orvrc.toolong1; echo 'busy' > .orvrc.Held01
$ python3 -c 'import fcntl, os, time; f = open(".orvrc.Held01", "r+"); fcntl.lockf(f, fcntl.LOCK_EX); open("locked", "w").close(); [time.sleep(0.01) for _ in iter(lambda: os.path.exists("release"), True)]' >/dev/null 2>&1 & echo $! > holder; while [ ! -e locked ]; do :; done
$ orv config color off >/dev/null && ls -A | grep 'orvrc' | sort
.orvrc.Held01
.orvrc.keep.Ab12Cd
.orvrc.toolong1
orvrc
$ touch release; while kill -0 $(cat holder) 2>/dev/null; do :; done; echo 'half=written' > .orvrc.Ij56Kl; orv context define home project:home >/dev/null && ls -A | grep 'orvrc' | sort
.orvrc.keep.Ab12Cd
.orvrc.toolong1
orvrc
$ orv _get rc.color rc.context.home
off project:home
