# A relative include is read beside the file that holds the include line, not in the folder
# orv runs in.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'include my.theme' >> orvrc && echo 'color.header=red' > my.theme
$ mkdir away && echo 'color.header=blue' > away/my.theme
$ cd away && orv rc.verbose=nothing _get rc.color.header
red
$ echo 'include ../up.theme' >> orvrc
$ cd away && orv rc.verbose=nothing _get rc.color.header
! ORVRC override: {{/.*}}/orvrc
! Can only include files with absolute paths, not '../up.theme'
[exit 2]
